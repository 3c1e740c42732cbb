/*
 * Plays one seeded game on the headless driver and stops at the first frame that leaves the game
 * in a state it must never have. The game state is global, so a run first resets it, then builds
 * the driver, attaches the journal and launches the app, in that order. In each frame the random
 * player acts, the driver steps, and the globals and the length of the input silence are checked.
 * What was found goes back to the caller in the result, with no test assertion made here.
 */
#include "Monkey.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/app/Journal.h"
#include "engine/app/Trace.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/program/RandomPlayer.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

namespace monkey {

namespace {

using eng::Vec2;

// Checks the invariants of the game state; returns what is wrong, or "".
std::string brokenInvariant() {
    using namespace game;
    // Everything wrong in the frame is gathered, not just the first thing, so one failure message
    // shows the whole broken state.
    std::ostringstream why;
    for (int figure = 1; figure <= 2; ++figure) {
        const int* walk = figure == 1 ? Char1_Dice_Counter : Char2_Dice_Counter;
        // A figure may lag behind its target but not pass it: with target 12, reached may be 0 to
        // 12, and 13 is reported.
        int target = walk[kWalkTarget], reached = walk[kWalkReached];
        if (target < 0 || target > 100)
            why << "figure " << figure << " targets tile " << target << "; ";
        if (reached < 0 || reached > target)
            why << "figure " << figure << " reached " << reached << " beyond its target " << target << "; ";
    }
    if (Which_Char_Turn != kHeroinesTurn && Which_Char_Turn != kCatsTurn)
        why << "the turn is " << Which_Char_Turn << "; ";
    if (Which_Level < 0 || Which_Level > 7)
        why << "Which_Level is " << Which_Level << "; ";
    for (int s = 1; s <= 7; ++s) {
        if (IsView_Selected[s] != 0 && IsView_Selected[s] != 1)
            why << "station flag " << s << " is " << IsView_Selected[s] << "; ";
    }
    struct Counter {
        const char* name;
        int value, low, high;
    };
    // Both bounds are allowed values. The table is built anew on each call because it copies the
    // counters' current values.
    for (Counter c : {Counter{"Phs1_Which_Item", Phs1_Which_Item, 0, 3},
                      Counter{"Phs3_View_Counter", Phs3_View_Counter, 0, 3},
                      Counter{"Phs4_View_Counter", Phs4_View_Counter, 0, 3},
                      Counter{"Phs2_View_Counter", Phs2_View_Counter, 0, 3},
                      Counter{"Phs7_View_Counter", Phs7_View_Counter, 1, 4},
                      Counter{"Phs8_View_Counter", Phs8_View_Counter, 1, 7},
                      Counter{"Phs8_Which_Fruit_Flavor", Phs8_Which_Fruit_Flavor, 1, 6}}) {
        if (c.value < c.low || c.value > c.high)
            why << c.name << " is " << c.value << "; ";
    }
    return why.str();
}

} // namespace

Result play(const Options& options) {
    Result result;
    // Globals outlive a run, so without this a second seed in the same process would start from
    // the first one's leftovers and would not replay alone.
    game::resetGameStateToProcessStart();
    eng::HeadlessOptions headless;
    headless.seed = options.seed;
    eng::HeadlessDriver driver(headless);

    eng::JournalWriter journal;
    // The observer is set before the launch, so the journal has the input from the first frame on.
    // If the journal cannot be opened, the run is played unrecorded.
    if (!options.journalPath.empty() && journal.open(options.journalPath, options.seed)) {
        driver.director().setInputObserver([&journal](const eng::InputEvent& e) { journal.write(e); });
    }

    game::AppDelegate app([] { return game::scenes::splash(); });
    driver.launch(app);
    // The driver and the player take the same seed, so that one number fixes both the game's
    // chances and the input.
    game::RandomPlayer hand(driver, options.seed);
    std::set<std::string> scenes;
    int silentFrames = 0, longestSilentFrames = 0;
    const int frames = eng::HeadlessDriver::framesFor(options.seconds);
    for (int f = 0; f < frames; ++f) {
        hand.act();
        driver.step();
        scenes.insert(eng::sceneName(driver.runningScene()));
        // One frame with delivery on sets the count back to 0, so only an unbroken silence adds
        // up.
        silentFrames = driver.director().isEventDeliveryEnabled() ? 0 : silentFrames + 1;
        longestSilentFrames = std::max(longestSilentFrames, silentFrames);
        std::string broken = brokenInvariant();
        // A broken state is reported ahead of a long silence. At 60 frames a second a limit of 60
        // s is 3600 frames, and frame 3601 breaks it.
        if (broken.empty() && silentFrames > eng::HeadlessDriver::framesFor(options.maxSilentSeconds))
            broken = "event delivery has been off for " + std::to_string(silentFrames / 60) + " s in " +
                     eng::sceneName(driver.runningScene());
        if (!broken.empty()) {
            std::ostringstream at;
            at << "at " << driver.time() << " s in " << eng::sceneName(driver.runningScene()) << ": "
               << broken;
            result.ok = false;
            result.failure = at.str();
            break;
        }
    }
    // After an early stop this is the time of the break, not the time asked for.
    result.playedSeconds = driver.time();
    result.longestSilence = longestSilentFrames / 60.0;
    result.scenesSeen = static_cast<int>(scenes.size());
    return result;
}

} // namespace monkey
