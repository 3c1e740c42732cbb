// Journal playback: any text that parses as a journal is played back on the game, headless and without
// a pack, for its first three seconds; the game takes whatever the journal's hands do, never crashing.
#include "engine/app/HeadlessDriver.h"
#include "engine/app/Journal.h"
#include "engine/core/Log.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"
#include "game/app/Scenes.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::log::setLevel(eng::LogLevel::Off);
    eng::Journal journal;
    std::string error;
    if (!eng::Journal::parse(std::string(reinterpret_cast<const char*>(data), size), journal, error))
        return 0;
    game::resetGameStateToProcessStart();
    eng::HeadlessOptions options;
    options.assetDir = "/nonexistent";
    options.seed = journal.seed;
    eng::HeadlessDriver driver(options);
    game::AppDelegate app([] { return game::scenes::splash(); });
    driver.launch(app);
    eng::JournalPlayer player(std::move(journal));
    for (int frame = 0; frame < 180 && !player.finished(); ++frame) {
        player.deliverDue(
            driver.director().getFrameCount(),
            [&](const eng::InputEvent& e) { driver.director().deliver(e); },
            [&](bool background) { background ? driver.enterBackground() : driver.enterForeground(); });
        driver.step();
    }
    return 0;
}
