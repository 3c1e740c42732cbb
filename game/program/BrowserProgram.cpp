#include "game/program/BrowserProgram.h"

#include "engine/app/BrowserApp.h"
#include "engine/app/Engine.h"
#include "engine/audio/LateAudio.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/minigames/KitchenCandy.h"
#include "game/platform/HostBridge.h"
#include "game/program/Autoplay.h"
#include "game/program/LanguageChoice.h"
#include "game/program/Program.h"
#include "game/program/ProgramOptions.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace game {

namespace {
constexpr const char* kTag = "lollyvale";
// Where the page puts its files.
constexpr const char* kSiteFolder = "/lollyvale";
constexpr const char* kPackFolder = "/lollyvale/assets";
constexpr const char* kKeptFolder = "/lollyvale-kept";
// The switches as they are kept in the page's settings.
constexpr const char* kMusicKey = "music";
constexpr const char* kEffectsKey = "effects";

// Frame times and memory of an autoplayed game, shown to the page every few seconds.
class PageStats {
  public:
    void frameDone(double ms, const eng::Director& director) {
        frames_.push_back(ms);
        std::string scene = eng::sceneName(director.getRunningScene());
        if (scene != scene_) {
            scene_ = scene;
            ++switches_;
            if (scene == "Phase8")
                kitchenSeen_ = true;
            if (scene == "LevelScreen" && kitchenSeen_) {
                kitchenSeen_ = false;
                ++gamesPlayed_;
            }
        }
        if (frames_.size() % 120 == 0)
            publish(director);
    }

  private:
    void publish(const eng::Director& director) {
        std::vector<double> sorted = frames_;
        std::sort(sorted.begin(), sorted.end());
        double over33 =
            static_cast<double>(std::count_if(sorted.begin(), sorted.end(), [](double t) { return t > 33; }));
        EM_ASM({ Module.showStats($0, $1, $2, $3, $4, UTF8ToString($5), $6, $7, $8); },
               static_cast<double>(sorted.size()), sorted[sorted.size() / 2],
               sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)], sorted.back(), over33,
               scene_.c_str(), switches_, gamesPlayed_, director.getTime());
    }

    std::vector<double> frames_;
    std::string scene_;
    int switches_ = 0;
    int gamesPlayed_ = 0;
    bool kitchenSeen_ = false;
};

// Everything the running game needs, made once and kept for as long as the page lives.
struct PageGame {
    explicit PageGame(const ProgramOptions& o)
        : engine([&o] {
              eng::EngineConfig config;
              config.assetDir = kPackFolder;
              config.dataDir = kKeptFolder;
              config.language = o.language == "en" ? std::string() : o.language; // the page's choice
              config.seed = o.hasSeed ? o.seed : eng::Random::seedFromOs() & ((1ull << 53) - 1);
              return config;
          }()),
          app([] { return scenes::splash(); }), hostInstalled(host),
          autoplay(engine.director(), AutoplayStyle{o.hasSeed ? o.seed : 1, o.autoplayMistakes}),
          autoplayOn(o.autoplay) {}

    eng::Engine engine;
    AppDelegate app;
    // In a page the title's back key leaves nothing: the browser's own controls leave a page.
    DesktopHostBridge host;
    ScopedHostBridge hostInstalled;
    Autoplay autoplay;
    bool autoplayOn;
    PageStats stats;
    std::unique_ptr<eng::BrowserApp> page;
    int keptMusic = -1, keptEffects = -1;
    std::string shownScene;
    std::array<int, 5> shownBoard{};
};

// The switches as the settings kept them (on when never kept), and kept again whenever a child turns one.
void restoreSwitches(PageGame& game) {
    eng::SettingsStore& settings = game.engine.settings();
    if (settings.has(kMusicKey))
        music = settings.getBool(kMusicKey) ? 1 : 0;
    if (settings.has(kEffectsKey))
        effects = settings.getBool(kEffectsKey) ? 1 : 0;
    game.keptMusic = music;
    game.keptEffects = effects;
    EM_ASM({ Module.switchesShown($0, $1); }, music, effects);
}

void keepSwitches(PageGame& game) {
    if (music == game.keptMusic && effects == game.keptEffects)
        return;
    eng::SettingsStore& settings = game.engine.settings();
    settings.setBool(kMusicKey, music != 0);
    settings.setBool(kEffectsKey, effects != 0);
    settings.flush();
    game.keptMusic = music;
    game.keptEffects = effects;
    EM_ASM({ Module.switchesShown($0, $1); }, music, effects);
}

// Where the figures stand, told to the page when it changes (window.lollyvale.board).
void showBoard(PageGame& game) {
    std::array<int, 5> board{Which_Char_Turn, Char1_Dice_Counter[kWalkTarget],
                             Char1_Dice_Counter[kWalkReached], Char2_Dice_Counter[kWalkTarget],
                             Char2_Dice_Counter[kWalkReached]};
    if (board == game.shownBoard)
        return;
    game.shownBoard = board;
    EM_ASM({ Module.boardShown($0, $1, $2, $3, $4); }, board[0], board[1], board[2], board[3], board[4]);
}

std::unique_ptr<PageGame>& runningGame() {
    static std::unique_ptr<PageGame> game; // lives as long as the page
    return game;
}
} // namespace

int runBrowserProgram(int argc, const char* const* argv) {
    ProgramOptions options;
    std::string error;
    if (!parseProgramOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "lollyvale: %s\n", error.c_str());
        return 2;
    }
    resetGameStateToProcessStart();
    auto game = std::make_unique<PageGame>(options);
    PageGame& g = *game;
    restoreSwitches(g);
    // The sound device opens after the first frame; the browser lets it sound from the first touch.
    auto late = std::make_unique<eng::LateAudio>([] { return eng::createSystemAudio(); });
    eng::LateAudio* lateAudio = late.get();
    g.engine.setAudio(std::move(late));
    eng::log::info(kTag, "in the page, assets ", g.engine.assets().root());

    eng::BrowserOptions page;
    page.keptFolder = kKeptFolder;
    page.siteFolder = kSiteFolder;
    page.desktop.barColour = windowBarColour(kPackFolder);
    page.desktop.afterFirstFrame = [lateAudio] { lateAudio->startOpening(); };
    page.desktop.beforeEachFrame = [&g] {
        if (g.autoplayOn)
            g.autoplay.act();
    };
    page.desktop.afterEachFrame = [&g](double seconds, bool complete) {
        keepSwitches(g);
        std::string scene = eng::sceneName(g.engine.director().getRunningScene());
        if (complete && scene != g.shownScene) { // for the page's own measures (the time to the title)
            g.shownScene = scene;
            EM_ASM({ Module.sceneShown(UTF8ToString($0)); }, scene.c_str());
        }
        showBoard(g);
        if (g.autoplayOn)
            g.stats.frameDone(seconds * 1000, g.engine.director());
    };
    g.page = std::make_unique<eng::BrowserApp>(g.app, page);
    runningGame() = std::move(game);
    return g.page->start();
}

} // namespace game

// The page asks which language the game will speak before it starts it, so that it brings that
// language's files with each part of the pack (and no other language's): `asked` is the page's
// "?language=", `browserLanguages` the browser's in its order and `packLanguages` those the pack has,
// each list split by spaces. The choice is handed to the page as Module.packLanguage ("en" or a code
// of the pack), which starts the program with it as --language.
extern "C" EMSCRIPTEN_KEEPALIVE void lollyvaleChooseLanguage(const char* asked, const char* browserLanguages,
                                                             const char* packLanguages) {
    auto words = [](const char* text) {
        std::vector<std::string> list;
        std::istringstream in(text ? text : "");
        for (std::string word; in >> word;)
            list.push_back(word);
        return list;
    };
    std::vector<std::string> pack = words(packLanguages);
    game::LanguageChoice choice =
        game::chooseBrowserLanguage(asked ? asked : "", words(browserLanguages), {pack.begin(), pack.end()});
    if (!choice.note.empty())
        eng::log::warn(game::kTag, choice.note);
    eng::log::info(game::kTag, "language ", choice.code, choice.from.empty() ? "" : " (" + choice.from + ")");
    EM_ASM({ Module.packLanguage = UTF8ToString($0); }, choice.code.c_str());
}

// For the browser test: a candy picture written as the kitchen writes it (the same file in the kept
// folder, through the same writer), a gradient of `width` × `height`, so that its keeping over a reload
// can be checked without colouring a candy first. 0 when it is written.
extern "C" EMSCRIPTEN_KEEPALIVE int lollyvaleWriteTestCandy(int width, int height) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return 1;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / width);
            p[1] = static_cast<uint8_t>(y * 255 / height);
            p[2] = 128;
            p[3] = 255;
        }
    eng::PngWriter writer;
    writer.start(std::string(game::kKeptFolder) + "/" + game::kCandyPictureFile, std::move(rgba), width,
                 height);
    const std::string& failure = writer.wait();
    if (!failure.empty())
        eng::log::error(game::kTag, failure);
    return failure.empty() ? 0 : 1;
}
