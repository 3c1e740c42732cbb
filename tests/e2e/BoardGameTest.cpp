// A whole board game played through taps alone, as a child would: the small die, the big die, the
// blinking tile; at every station the mini-game is left through its pause popup's "Yes". The game
// runs to tile 100, through the candy kitchen, and on into a new game. Afterwards every sound and
// picture that was asked for must be in the default pack.
#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/board/LevelScreen.h"
#include "game/common/SceneDriver.h"
#include "game/minigames/CharacterPopup.h"
#include "game/minigames/MiniGameFrame.h"
#include "game/platform/HostBridge.h"
#include "game/platform/RecordingHostBridge.h"
#include "game/screens/ExitPopUp.h"
#include "game/screens/PlaceholderScene.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr double kActEvery = 0.25;

std::string numbered(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// The pictures, skeletons and particles the board, the hint hand, the bursts and the pause popup name in
// their code. (The pack ships no fonts: labels fall back to the engine's own.)
std::vector<std::string> namesTheBoardUses() {
    std::vector<std::string> names = {
        "LS_Bg.png",
        "LS_Char_Path.png",
        "Ls_Candy_1.png",
        "Ls_Dise_Plate.png",
        "Ls_Char1.png",
        "Ls_Char2.png",
        "Ls_Bg_Transparent.png",
        "LS_Rais.png",
        "Setting_Home.png",
        "Popup.json",
        "Popup.atlas",
        "Common_Indication_Hand.png",
        "eventPartical1.plist",
        "PhaseCompleteParticle.plist",
        "PopUp_Bg.png",
        "Exit_Popup.png",
        "Exit_PopupBtn.png",
    };
    for (int object = 1; object <= 3; ++object)
        names.push_back(numbered("LS_Object%d.png", object));
    for (int tile = 1; tile <= LevelScreen::kTileCount; ++tile)
        names.push_back(numbered("Ls_Path_Number%d.png", tile));
    for (int frame = 1; frame <= LevelScreen::kDieFrames; ++frame)
        names.push_back(numbered("Ls_Dice_Anim%d.png", frame));
    for (int face = 1; face <= 6; ++face)
        names.push_back(numbered("Ls_Small_Numbers%d.png", 24 * (face - 1) + 1));
    return names;
}

template <typename T> T* childOfType(eng::Node* parent) {
    for (const eng::Ptr<eng::Node>& child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child.get()))
            return found;
    return nullptr;
}

class BoardGameTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    BoardGameTest() : SceneDriver(testing::ScenePack::Default) {}
    ~BoardGameTest() override {
        if (eng::Scene* running = driver.runningScene())
            running->cleanup();
    }

    eng::Node* runningLayer() { return SceneDriver::runningLayer<eng::Node>(); }
    LevelScreen* board() { return SceneDriver::runningLayer<LevelScreen>(); }

    bool canTap(const eng::Node* node) {
        return node && node->isVisible() && node->getParent() && !driver.director().isInTransition() &&
               !driver.director().isSceneSwitchPending();
    }

    // In a station's scene: skip the task, then leave through the level button and "Yes".
    void leaveMiniGame(eng::Node& layer) {
        if (ExitPopUp* popup = childOfType<ExitPopUp>(&layer)) {
            if (popup->isTouchEnabled())
                tapOn(popup->yesButton());
            return;
        }
        eng::Sprite* levelButton = nullptr;
        if (auto* frame = dynamic_cast<MiniGameFrame*>(&layer)) {
            if (CharacterPopup* task = frame->taskPopup()) {
                if (canTap(task->skipButton()))
                    tapOn(task->skipButton());
                return;
            }
            levelButton = frame->levelButton();
        } else if (auto* standIn = dynamic_cast<PlaceholderScene*>(&layer)) {
            levelButton = standIn->levelButton();
        }
        if (canTap(levelButton) && levelButton->getTag() != 10 && driver.director().isEventDeliveryEnabled())
            tapOn(levelButton);
    }

    // Remembers the picture of every sprite on screen now (labels are drawn from fonts).
    void notePictures(const eng::Node& node) {
        auto* sprite = dynamic_cast<const eng::Sprite*>(&node);
        if (sprite && !dynamic_cast<const eng::Label*>(&node))
            if (!sprite->getFileName().empty())
                pictures.insert(sprite->getFileName());
        for (const eng::Ptr<eng::Node>& child : node.getChildren())
            notePictures(*child);
    }

    // Plays until `done` holds or `seconds` of virtual time have passed; false on the time limit.
    bool playUntil(const std::function<bool()>& done, double seconds) {
        const double until = driver.time() + seconds;
        while (driver.time() < until) {
            if (done())
                return true;
            if (eng::Node* layer = runningLayer()) {
                notePictures(*driver.runningScene());
                if (LevelScreen* shown = board()) {
                    if (canTap(shown))
                        shown->autoplayMove(hands); // the die, then the blinking tile
                } else if (canTap(layer)) {
                    if (leftBoard)
                        stationsOpened.push_back(Which_Level);
                    leftBoard = false;
                    leaveMiniGame(*layer);
                }
                if (board())
                    leftBoard = true;
            }
            driver.advance(kActEvery);
        }
        return done();
    }

    testing::DriverHands hands{driver};
    std::set<std::string> pictures;
    std::vector<int> stationsOpened;
    bool leftBoard = true;
};

TEST_F(BoardGameTest, WholeGameThroughTapsToTileHundredAndIntoANewGame) {
    driver.runScene(scenes::board());

    bool reachedTheEnd = false;
    ASSERT_TRUE(playUntil(
        [&] {
            reachedTheEnd = reachedTheEnd || Char1_Dice_Counter[kWalkReached] == 100 || Which_Level == 7;
            return reachedTheEnd && board() && Char1_Dice_Counter[kWalkTarget] == 0;
        },
        3600))
        << "stuck with the heroine on tile " << Char1_Dice_Counter[kWalkReached] << " of "
        << Char1_Dice_Counter[kWalkTarget] << ", the cat on " << Char2_Dice_Counter[kWalkReached];
    EXPECT_EQ(stationsOpened, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Which_Char_Turn, kHeroinesTurn);
    EXPECT_EQ(Char2_Dice_Counter[kWalkTarget], 0);

    // The new game goes on: after the introduction the child rolls and the heroine walks.
    ASSERT_TRUE(playUntil([] { return Char1_Dice_Counter[kWalkReached] >= 1; }, 60));

    const eng::Assets& pack = driver.engine().assets();
    if (pack.size() == 0) {
        std::cout << "[ NOTE ] no asset pack at " << pack.root()
                  << ": the check of the asked-for names is skipped (build with -DLV_BUILD_ASSETS=ON)\n";
        return;
    }
    std::set<std::string> askedFor = pictures;
    for (const std::string& file : driver.sounds().effectsPlayed())
        askedFor.insert(file);
    eng::TextureCache& textures = eng::Graphics::get().textures();
    for (const std::string& name : namesTheBoardUses())
        if (name.size() < 4 || name.substr(name.size() - 4) != ".png" || textures.find(name))
            askedFor.insert(name);
    for (const std::string& name : askedFor)
        EXPECT_TRUE(pack.exists(name)) << name << " is missing from the pack at " << pack.root();
}

TEST_F(BoardGameTest, ScreenshotOfTheBoardAfterAFewTurns) {
    driver.runScene(scenes::board());
    // Play on until the cat has walked and the die invites the child again; then, hands off, wait
    // for the heroine's little jump to end.
    ASSERT_TRUE(playUntil(
        [this] {
            LevelScreen* shown = board();
            return shown && Which_Char_Turn == kHeroinesTurn && Char1_Dice_Counter[kWalkReached] >= 8 &&
                   Char2_Dice_Counter[kWalkReached] >= 1 && shown->smallDieButton()->getTag() == 1 &&
                   !shown->isDieOverlayOpen() && shown->dieOverlay()->getNumberOfRunningActions() == 0;
        },
        300));
    driver.advance(1.2);
    const std::filesystem::path shot = testing::screenshotPath("board-after-a-few-turns.png");
    ASSERT_TRUE(driver.captureFrame(shot.string()));
    std::cout << "[ NOTE ] board screenshot: " << shot.string() << "\n";
}

TEST_F(BoardGameTest, ScreenshotOfThePausePopup) {
    driver.runScene(PlaceholderScene::createScene("Phase2"));
    driver.advance(0.5);
    tapOn(dynamic_cast<PlaceholderScene*>(runningLayer())->levelButton());
    driver.advance(0.5);
    ASSERT_NE(childOfType<ExitPopUp>(runningLayer()), nullptr);
    const std::filesystem::path shot = testing::screenshotPath("pause-popup.png");
    ASSERT_TRUE(driver.captureFrame(shot.string()));
    std::cout << "[ NOTE ] pause popup screenshot: " << shot.string() << "\n";
}

} // namespace
} // namespace game
