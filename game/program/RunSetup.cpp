/*
 * Settles what a run plays with and ties it to the engine. `prepare` comes first and fixes the
 * replay, seed, folders and language; `equip` then hooks the recorder and the play modes to an
 * engine made from them, and `finish` closes the files and settles the exit code. RunHost chooses
 * between the plain and the traced host bridge, while RunHands brings the replay's and the
 * autoplay's input before each frame.
 */
#include "game/program/RunSetup.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/SettingsStore.h"
#include "game/app/GameState.h"
#include "game/common/GuidedPlay.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace game {

namespace {

constexpr const char* kTag = "lollyvale";
namespace fs = std::filesystem;

bool isPack(const fs::path& folder) {
    std::error_code ignored;
    return fs::is_directory(folder / "images", ignored);
}

// The asset pack: the option, then $LOLLYVALE_ASSETS, then beside the program, then in the data folder
// seen from the program (an installed one, wherever its prefix was moved), then where it was
// installed, then where it was built.
std::string findAssets(const ProgramOptions& o) {
    // A folder named by the option or the environment is taken as it is; only the guesses below
    // must hold an "images" folder.
    if (!o.assetDir.empty())
        return o.assetDir;
    if (const char* env = std::getenv("LOLLYVALE_ASSETS"); env && *env)
        return env;
    std::error_code ignored;
    fs::path exe = fs::read_symlink("/proc/self/exe", ignored).parent_path();
    for (const fs::path& candidate :
         {exe / "assets", exe / LV_DATA_FROM_PROGRAM / "assets", fs::path(LV_INSTALLED_DATA_DIR) / "assets",
          fs::path(LV_BUILT_ASSET_DIR)}) {
        if (isPack(candidate))
            return candidate.lexically_normal().string();
    }
    // With no pack found the answer is still a path, so the caller cannot take a returned name as
    // proof of a pack.
    return (exe / "assets").string();
}

// What the title's back key does: it ends the program, but not in kiosk mode.
std::function<void()> endOfProgram(const ProgramOptions& o, std::function<void()> end) {
    // Kiosk mode is told by an empty function, which must be tested before it is called.
    if (o.kiosk)
        return {};
    return [end = std::move(end)] {
        eng::log::info(kTag, "the back key on the title ends the game");
        end();
    };
}

} // namespace

std::string findDataDir(const ProgramOptions& o) {
    return o.dataDir.empty() ? eng::SettingsStore::defaultFolder("lollyvale") : o.dataDir;
}

bool RunSetup::prepare() {
    if (!options_.replayPath.empty()) {
        auto journal = std::make_unique<eng::Journal>();
        std::string error;
        if (!eng::Journal::load(options_.replayPath, *journal, error)) {
            std::fprintf(stderr, "lollyvale: cannot replay %s: %s\n", options_.replayPath.c_str(),
                         error.c_str());
            return false;
        }
        replay_ = std::move(journal);
    }
    // A journal's seed wins over the option's, as its input only fits the same random numbers. A
    // seed from the system is cut to 53 bits, at most 2^53 - 1, the largest whole number an option
    // accepts.
    if (replay_)
        seed_ = replay_->seed;
    else
        seed_ = options_.hasSeed ? options_.seed : eng::Random::seedFromOs() & ((1ull << 53) - 1);
    assetDir_ = findAssets(options_);
    dataDir_ = findDataDir(options_);
    // A headless run sees every environment variable as empty, so the machine's language settings
    // do not change its result.
    Environment none = [](const std::string&) { return std::string(); };
    language_ = chooseLanguage(options_.language, options_.headless ? none : Environment(processEnvironment),
                               languagesOfPack(assetDir_));
    if (!language_.note.empty())
        eng::log::warn("lollyvale", language_.note);
    return true;
}

bool RunSetup::equip(eng::Engine& engine) {
    // The recorder wraps the audio first and guided play wraps it afterwards, so the trace gets
    // the sounds that OneVoiceAtATime passes on.
    if (!recorder_.open(options_, engine, seed_))
        return false;
    if (recorder_.trace().isActive() && language_.code != "en") // English, the trace's own, says nothing
        recorder_.trace().line("language " + language_.code);
    Tap_To_Move = options_.tapToMove;
    Guided_Play = options_.guided;
    if (options_.guided)
        engine.wrapAudio([](std::unique_ptr<eng::Audio> inner) {
            return std::make_unique<OneVoiceAtATime>(std::move(inner), OneVoiceAtATime::gameHooks());
        });
    return true;
}

int RunSetup::finish(int code) {
    // close() stands first so that it runs after a failed game too. A failed close turns code 0
    // into 1, but a code of 2 stays 2.
    return recorder_.close() || code != 0 ? code : 1;
}

// `traced_` refers to `desktop_`, and `installed_` to one of the two, so they must be built in
// this order.
RunHost::RunHost(const ProgramOptions& o, RunSetup& run, std::function<void()> end)
    : desktop_(endOfProgram(o, std::move(end))),
      traced_(o.tracePath.empty() ? nullptr
                                  : std::make_unique<TracingHostBridge>(desktop_, run.recorder().trace())),
      installed_(traced_ ? static_cast<HostBridge&>(*traced_) : desktop_) {}

RunHands::RunHands(const ProgramOptions& o, const RunSetup& run, eng::Director& director)
    : director_(director), autoplay_(director, AutoplayStyle{run.seed(), o.autoplayMistakes}),
      autoplayOn_(o.autoplay) {
    if (run.replay())
        player_ = std::make_unique<eng::JournalPlayer>(*run.replay());
}

void RunHands::act(const std::function<void(bool background)>& lifeCycle) {
    // Replayed input is picked by the frame count and delivered before the autoplay acts, so act()
    // belongs before the frame's step.
    if (player_)
        player_->deliverDue(
            director_.getFrameCount(), [this](const eng::InputEvent& e) { director_.deliver(e); }, lifeCycle);
    if (autoplayOn_)
        autoplay_.act();
}

} // namespace game
