// The pause popup over a running scene: what freezes, what comes back, and the way to the board.
#include "game/screens/ExitPopUp.h"

#include "game/app/GameState.h"
#include "game/board/LevelScreen.h"
#include "game/common/CustomActions.h"
#include "game/common/SceneDriver.h"
#include "game/minigames/Phase2.h"
#include "game/platform/HostBridge.h"
#include "game/screens/PlaceholderScene.h"

#include "engine/app/Engine.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonNode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

constexpr double kFrame = 1.0 / 60.0;

// A skeleton with one animation, "Wave", of 2 s.
std::string writeWavingSkeleton() {
    // One folder per test process (runs side by side must not write each other's files), gone with it.
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("lollyvale-popup-test-" + std::to_string(::getpid()));
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder scratch;
    const std::filesystem::path& folder = scratch.path;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Waver.json") << R"({ "skeleton": { "width": 10, "height": 10 },
  "bones": [ { "name": "root" } ], "slots": [ { "name": "Hand", "bone": "root", "attachment": "hand" } ],
  "attachments": { "Hand": { "hand": { "width": 10, "height": 10 } } },
  "animations": { "Wave": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 2.0, "angle": 90 } ] } } } } })";
    std::ofstream(folder / "Waver.atlas")
        << "Waver.png\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        << "hand\n  rotate: false\n  xy: 0, 0\n  size: 10, 10\n  orig: 10, 10\n"
        << "  offset: 0, 0\n  index: -1\n";
    return (folder / "Waver").string();
}

// A scene that is busy in every way a mini-game can be: a timer, a moving sprite, a skeleton
// animation, a voice that lasts, a looping sound, and a touch listener.
class BusyScene : public GameLayer {
  public:
    bool init() override {
        if (!initGameLayer(""))
            return false;
        const std::string skeleton = writeWavingSkeleton();
        waver = eng::SkeletonNode::create(skeleton + ".json", skeleton + ".atlas");
        addChild(waver);
        waver->setAnimation(0, "Wave", false);
        schedule([this](float) { ++ticks; }, "tick", 0.5f);
        mover = eng::Sprite::create("mover.png");
        mover->setPosition(0, 500);
        addChild(mover);
        mover->runAction(eng::moveBy(4.0, {400, 0}));
        runAction(CCSoundAction::create("long voice.mp3", 10.0f, 0));
        jingle = eng::Engine::get().audio().playEffect("jingle.mp3", true);
        return true;
    }
    int ticks = 0;
    int jingle = 0;
    eng::Ptr<eng::SkeletonNode> waver;
    int touches = 0;
    eng::Ptr<eng::Sprite> mover;

  protected:
    bool onTouchesBegan(const eng::Touch&) override {
        ++touches;
        return true;
    }
};

struct TimedCall {
    std::string method;
    std::vector<std::string> args;
    double time;
};

class TimedHost final : public HostBridge {
  public:
    explicit TimedHost(eng::HeadlessDriver& driver) : driver_(driver) {}
    bool callStaticMethod(const HostCall& call) override {
        calls.push_back({call.method, call.args, driver_.time()});
        return true;
    }
    std::vector<double> timesOf(const std::string& method) const {
        std::vector<double> times;
        for (const TimedCall& call : calls)
            if (call.method == method)
                times.push_back(call.time);
        return times;
    }
    int boardsBuilt() const {
        int count = 0;
        for (const TimedCall& call : calls)
            count += call.method == "sendScreen" &&
                     call.args == std::vector<std::string>{"LevelScreen : LevelScreen"};
        return count;
    }
    std::vector<TimedCall> calls;

  private:
    eng::HeadlessDriver& driver_;
};

class ExitPopUpTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    ExitPopUpTest() : SceneDriver(testing::ScenePack::Default) {
        // The driver starts with the layout of a phone's launch; this popup is tested without it.
        isIphone5 = false;
        I5_Width = 0;
    }
    ~ExitPopUpTest() override {
        // A voice still held by the scene would be stopped while the engine is being taken down, when
        // the recording audio can no longer read its clock: stop it first.
        if (eng::Scene* running = driver.runningScene())
            running->cleanup();
    }

    BusyScene* showBusyScene() {
        eng::Ptr<eng::Scene> scene = GameLayer::createScene<BusyScene>();
        driver.runScene(scene);
        return dynamic_cast<BusyScene*>(scene->getChildren().front().get());
    }
    int soundEvents(eng::SoundEvent::Kind kind) {
        int count = 0;
        for (const eng::SoundEvent& event : driver.sounds().events())
            count += event.kind == kind;
        return count;
    }

    TimedHost host{driver};
    ScopedHostBridge scopedHost{host};
};

TEST_F(ExitPopUpTest, NothingOfThePausedSceneRunsAndNoBringsItBackWhereItStopped) {
    BusyScene* scene = showBusyScene();
    driver.advance(1.0);
    ASSERT_EQ(scene->ticks, 2);
    const eng::Vec2 stoppedAt = scene->mover->getPosition();

    ExitPopUp* popup = ExitPopUp::openOn(scene);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), ExitPopUp::kZOrder);
    EXPECT_TRUE(driver.sounds().isEffectsPaused());
    EXPECT_THAT(host.timesOf("mainScreenFalse"), ElementsAre(DoubleNear(1.0, kFrame)));
    EXPECT_THAT(host.timesOf("hideMore"), ElementsAre(DoubleNear(1.0, kFrame)));

    driver.advance(3.0);
    driver.tap({700, 900}); // beside the buttons
    driver.pressBack();     // does nothing in the popup
    driver.step();
    EXPECT_EQ(scene->ticks, 2);
    EXPECT_EQ(scene->mover->getPosition(), stoppedAt);
    EXPECT_EQ(scene->waver->getCurrentAnimationName(0), "Wave"); // 1 s of its 2 s played
    EXPECT_EQ(scene->touches, 0);
    EXPECT_EQ(runningLayer<BusyScene>(), scene);
    EXPECT_EQ(soundEvents(eng::SoundEvent::Kind::StopEffect), 0); // the voice is held, not cut

    tapOn(popup->noButton());
    tapOn(popup->noButton()); // the listener is off until the call-back
    EXPECT_EQ(driver.sounds().timesPlayed("Other button.mp3"), 1);
    driver.advance(0.45);
    for (const eng::Ptr<eng::Node>& child : scene->getChildren())
        EXPECT_EQ(dynamic_cast<ExitPopUp*>(child.get()), nullptr);
    EXPECT_FALSE(driver.sounds().isEffectsPaused());
    EXPECT_TRUE(driver.sounds().isEffectActive(scene->jingle));
    EXPECT_EQ(scene->ticks, 2);

    // It goes on from where it stopped (without the pause it would be 350 further on).
    const double resumedAt = driver.time();
    const eng::Vec2 resumedFrom = scene->mover->getPosition();
    EXPECT_NEAR(resumedFrom.x, stoppedAt.x, 10);
    driver.advance(0.7);
    EXPECT_EQ(scene->waver->getCurrentAnimationName(0), "Wave"); // about 1.75 s of its 2 s played
    driver.advance(0.3);
    EXPECT_EQ(scene->ticks, 4);
    EXPECT_NEAR(scene->mover->getPositionX(), resumedFrom.x + 100, 100.0 / 60 * 2);
    driver.tap({700, 900});
    EXPECT_EQ(scene->touches, 1);
    driver.advance(0.2);
    EXPECT_EQ(scene->waver->getCurrentAnimationName(0), "");
    // The voice goes on to the end of its 10 s: 1 s before the popup and the rest after it.
    while (driver.time() < resumedAt + 8.5)
        driver.step();
    EXPECT_EQ(soundEvents(eng::SoundEvent::Kind::StopEffect), 0);
    driver.advance(1.0);
    EXPECT_EQ(soundEvents(eng::SoundEvent::Kind::StopEffect), 1);
}

// A child who cannot read tells the buttons apart by their pictures, and the question stands on the
// card's cream part, clear of both buttons, however it wraps.
TEST_F(ExitPopUpTest, TheQuestionStandsInTheCardAboveButtonsThatDifferInPicture) {
    show<Phase2>(Phase2::createScene());
    driver.advance(16.0); // past the task popup
    ExitPopUp* popup = ExitPopUp::openOn(runningLayer<Phase2>());
    ASSERT_NE(popup, nullptr);
    driver.advance(0.5);

    const eng::Rect card = popup->card()->getBoundingBox();
    const eng::Rect question = popup->question()->getBoundingBox();
    EXPECT_GE(question.minX(), card.minX() + 24);
    EXPECT_LE(question.maxX(), card.maxX() - 24);
    EXPECT_LE(question.maxY(), card.maxY() - 28);
    EXPECT_GT(question.size.height, 2 * popup->question()->getDef().fontSize) << "room for two lines";
    EXPECT_GT(popup->question()->getDef().dimensions.width, 0) << "the question wraps";
    for (eng::Sprite* button : {popup->yesButton(), popup->noButton()}) {
        const eng::Rect b = button->getBoundingBox();
        EXPECT_GE(b.minY(), card.minY());
        EXPECT_GT(question.minY(), b.maxY() + 10) << button->getFileName() << " touches the question";
    }
    EXPECT_NE(popup->yesButton()->getFileName(), popup->noButton()->getFileName());
    EXPECT_NE(popup->yesButton()->getTexture(), popup->noButton()->getTexture());

    const std::filesystem::path folder =
        std::filesystem::path(LV_ASSET_DIR).parent_path().parent_path() / "screens";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(driver.captureFrame((folder / "pause_popup.png").string()));
}

TEST_F(ExitPopUpTest, DoubleYesLeavesForTheBoardOnce) {
    BusyScene* scene = showBusyScene();
    const int jingle = scene->jingle;
    driver.advance(1.0);
    ExitPopUp* popup = ExitPopUp::openOn(scene);
    driver.advance(0.5);
    const double tappedAt = driver.time();
    tapOn(popup->yesButton());
    driver.advance(0.1);
    tapOn(popup->yesButton());
    driver.advance(0.45);
    tapOn(popup->yesButton()); // after the call-back, on the way to the board
    driver.advance(1.0);

    EXPECT_EQ(driver.sounds().timesPlayed("Other button.mp3"), 1);
    EXPECT_THAT(host.timesOf("adshow"), ElementsAre(DoubleNear(tappedAt + 0.4, 2 * kFrame)));
    EXPECT_THAT(host.timesOf("showInterstitialAd"), ElementsAre(DoubleNear(tappedAt + 0.5, 3 * kFrame)));
    EXPECT_EQ(host.boardsBuilt(), 1);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
    // The mini-game's paused sounds are gone with it: no later "No" can bring them back.
    EXPECT_FALSE(driver.sounds().isEffectActive(jingle));
}

TEST_F(ExitPopUpTest, TheBoardAfterYesGoesOnWithTheGame) {
    struct Case {
        const char* name;
        bool afterTheKitchen;
    };
    for (const Case& c : {Case{"after a station", false}, Case{"after the candy kitchen", true}}) {
        SCOPED_TRACE(c.name);
        resetGameStateToProcessStart();
        if (!c.afterTheKitchen) {
            // She arrived on station 1; the turn went to the cat before the mini-game opened.
            Char1_Dice_Counter[kWalkTarget] = Char1_Dice_Counter[kWalkReached] = 13;
            Char2_Dice_Counter[kWalkTarget] = Char2_Dice_Counter[kWalkReached] = 4;
            IsView_Selected[1] = 1;
            Random_Dice_Number_Char1 = 3;
            Which_Char_Turn = kCatsTurn;
        }
        driver.runScene(PlaceholderScene::createScene(c.afterTheKitchen ? "Phase8" : "Phase2"));
        driver.step();
        driver.sounds().clear();
        auto* miniGame = runningLayer<PlaceholderScene>();
        ASSERT_NE(miniGame, nullptr);
        ExitPopUp* popup = ExitPopUp::openOn(miniGame);
        driver.advance(0.2);
        tapOn(popup->yesButton());
        driver.advance(0.5 + kFrame);
        LevelScreen* board = runningLayer<LevelScreen>();
        ASSERT_NE(board, nullptr);
        const double builtAt = driver.time();
        if (!c.afterTheKitchen) {
            EXPECT_EQ(board->catToken()->getPosition(), board->tileNumber(4)->getPosition());
        }
        driver.advance(1.1);
        if (c.afterTheKitchen) {
            EXPECT_EQ(driver.sounds().timesPlayed("Its Lunas turn.mp3"), 0);
            EXPECT_EQ(board->heroineCharacter()->getTag(), 10); // the introduction of a new game
        } else {
            EXPECT_THAT(driver.sounds().startTimes("Its Lunas turn.mp3"),
                        ElementsAre(DoubleNear(builtAt + 1.0, 3 * kFrame)));
        }
    }
}

TEST_F(ExitPopUpTest, TouchEndedWritesThePointToTheLog) {
    BusyScene* scene = showBusyScene();
    ExitPopUp* popup = ExitPopUp::openOn(scene);
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> lines;
    eng::log::setLevel(eng::LogLevel::Info);
    eng::log::Sink previous =
        eng::log::setSink([&lines](eng::LogLevel, const std::string& tag, const std::string& message) {
            if (tag == "ExitPopUp")
                lines.push_back(message);
        });
    driver.tap({100.4f, 200.6f});
    eng::log::setSink(previous);
    EXPECT_THAT(lines, ElementsAre("Vec2(POSX*100,POSY*201)"));
}

TEST_F(ExitPopUpTest, PlaceholderLevelButtonOpensOnePopup) {
    driver.runScene(PlaceholderScene::createScene("Phase4"));
    auto* miniGame = runningLayer<PlaceholderScene>();
    ASSERT_NE(miniGame->levelButton(), nullptr);
    tapOn(miniGame->levelButton());
    tapOn(miniGame->levelButton());
    driver.advance(0.3);
    int popups = 0;
    for (const eng::Ptr<eng::Node>& child : miniGame->getChildren())
        popups += dynamic_cast<ExitPopUp*>(child.get()) != nullptr;
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(driver.sounds().timesPlayed("Other button.mp3"), 1);
}

TEST_F(ExitPopUpTest, TitleStandInLeadsToTheBoardOnATap) {
    driver.runScene(PlaceholderScene::createScene("MainScreen"));
    EXPECT_EQ(runningLayer<PlaceholderScene>()->levelButton(), nullptr);
    driver.tap({384, 512});
    driver.advance(0.2);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
}

} // namespace
} // namespace game
