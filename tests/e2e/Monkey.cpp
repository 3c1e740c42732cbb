#include "Monkey.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/app/Journal.h"
#include "engine/app/Trace.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"
#include "game/app/Scenes.h"

#include <set>
#include <sstream>
#include <vector>

namespace monkey {

namespace {

using eng::Vec2;

// Checks the invariants of the game state; returns what is wrong, or "".
std::string brokenInvariant() {
    using namespace game;
    std::ostringstream why;
    for (int figure = 1; figure <= 2; ++figure) {
        const int* walk = figure == 1 ? Char1_Dice_Counter : Char2_Dice_Counter;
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

// A point worth touching: the centre of a random visible node, or anywhere on the screen.
Vec2 somewhereToTouch(eng::HeadlessDriver& driver, eng::Random& dice) {
    eng::Scene* scene = driver.runningScene();
    if (scene && dice.next() % 2 == 0) {
        std::vector<eng::Node*> nodes;
        std::vector<eng::Node*> open{scene};
        while (!open.empty()) {
            eng::Node* n = open.back();
            open.pop_back();
            if (!n->isVisible())
                continue;
            if (n != scene)
                nodes.push_back(n);
            for (const auto& c : n->getChildren())
                open.push_back(c.get());
        }
        if (!nodes.empty()) {
            eng::Node* n = nodes[dice.next() % nodes.size()];
            eng::Size s = n->getContentSize();
            return n->convertToWorldSpace({s.width / 2, s.height / 2});
        }
    }
    return {dice.range(0, 768), dice.range(0, 1024)};
}

// One gesture at a time: a tap, a drag, a long press, the back key or a trip to the background.
class Hand {
  public:
    Hand(eng::HeadlessDriver& driver, uint64_t seed)
        : driver_(driver), dice_(seed * 0x9E3779B97F4A7C15ull + 7) {}

    void act() {
        if (framesLeft_ > 0) {
            continueGesture();
            return;
        }
        if (dice_.next() % 20 != 0) // mostly the child waits and watches
            return;
        uint32_t pick = dice_.next() % 100;
        if (pick < 55)
            start(Gesture::Tap, 1 + dice_.next() % 8);
        else if (pick < 80)
            start(Gesture::Drag, 10 + dice_.next() % 50);
        else if (pick < 88)
            start(Gesture::LongPress, 60 + dice_.next() % 120);
        else if (pick < 96)
            driver_.pressBack();
        else
            start(Gesture::Away, 30 + dice_.next() % 240);
    }

  private:
    enum class Gesture { Tap, Drag, LongPress, Away };

    void start(Gesture g, uint32_t frames) {
        gesture_ = g;
        framesLeft_ = static_cast<int>(frames);
        from_ = somewhereToTouch(driver_, dice_);
        to_ = g == Gesture::Drag ? somewhereToTouch(driver_, dice_) : from_;
        totalFrames_ = framesLeft_;
        if (g == Gesture::Away)
            driver_.enterBackground();
        else
            driver_.touchDown(from_);
    }

    void continueGesture() {
        --framesLeft_;
        if (gesture_ == Gesture::Drag) {
            float t = 1.0f - static_cast<float>(framesLeft_) / static_cast<float>(totalFrames_);
            driver_.touchMove(from_ + (to_ - from_) * t);
        }
        if (framesLeft_ > 0)
            return;
        if (gesture_ == Gesture::Away)
            driver_.enterForeground();
        else
            driver_.touchUp(to_);
    }

    eng::HeadlessDriver& driver_;
    eng::Random dice_;
    Gesture gesture_ = Gesture::Tap;
    int framesLeft_ = 0, totalFrames_ = 1;
    Vec2 from_, to_;
};

} // namespace

Result play(const Options& options) {
    Result result;
    game::resetGameStateToProcessStart();
    eng::HeadlessOptions headless;
    headless.seed = options.seed;
    eng::HeadlessDriver driver(headless);

    eng::JournalWriter journal;
    if (!options.journalPath.empty() && journal.open(options.journalPath, options.seed)) {
        driver.director().setInputObserver([&journal](const eng::InputEvent& e) { journal.write(e); });
    }

    game::AppDelegate app([] { return game::scenes::splash(); });
    driver.launch(app);
    Hand hand(driver, options.seed);
    std::set<std::string> scenes;
    int silentFrames = 0, longestSilentFrames = 0;
    const int frames = eng::HeadlessDriver::framesFor(options.seconds);
    for (int f = 0; f < frames; ++f) {
        hand.act();
        driver.step();
        scenes.insert(eng::sceneName(driver.runningScene()));
        silentFrames = driver.director().isEventDeliveryEnabled() ? 0 : silentFrames + 1;
        longestSilentFrames = std::max(longestSilentFrames, silentFrames);
        std::string broken = brokenInvariant();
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
    result.playedSeconds = driver.time();
    result.longestSilence = longestSilentFrames / 60.0;
    result.scenesSeen = static_cast<int>(scenes.size());
    return result;
}

} // namespace monkey
