// The board with guided play on and the real pack: after a roll the hand shows the tile to tap, the
// heroine says so once her praise has ended, and the tile is drawn above the tokens that stand on it.
#include "engine/audio/Mp3Info.h"
#include "game/app/GameState.h"
#include "game/board/LevelScreen.h"
#include "game/common/GuidedPlay.h"
#include "game/common/SceneDriver.h"
#include "game/effects/HintAnimation.h"

#include "engine/app/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

double packSeconds(const std::string& file) {
    const eng::Mp3Info info = eng::readMp3File(std::string(LV_ASSET_DIR) + "/sounds/" + file);
    return info.valid ? info.seconds : 0;
}

class GuidedBoardTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    GuidedBoardTest() : SceneDriver(testing::ScenePack::Default) {
        Guided_Play = true;
        eng::Engine::get().wrapAudio([](std::unique_ptr<eng::Audio> inner) {
            return std::make_unique<OneVoiceAtATime>(std::move(inner), OneVoiceAtATime::gameHooks());
        });
    }
    ~GuidedBoardTest() override {
        if (eng::Scene* running = driver.runningScene())
            running->cleanup();
    }
    // Every two character voices that the recording saw start: the later one starts after the earlier
    // one has ended (to the frame).
    void expectOneVoiceAtATime() {
        double end = 0;
        std::string last;
        for (const eng::SoundEvent& e : driver.sounds().events()) {
            if (e.kind == eng::SoundEvent::Kind::StopAll || e.kind == eng::SoundEvent::Kind::StopEffect)
                end = e.time; // a stopped voice ends there (this board stops none but by leaving)
            if (e.kind != eng::SoundEvent::Kind::PlayEffect || !isCharacterVoice(e.file))
                continue;
            EXPECT_GE(e.time + 1.0 / 60 + 1e-6, end) << e.file << " at " << e.time << " over " << last;
            end = e.time + packSeconds(e.file);
            last = e.file;
        }
    }
};

TEST_F(GuidedBoardTest, AfterARollOfOneTheTileUnderTheTokensIsShownAndSaid) {
    LevelScreen* board = show<LevelScreen>(LevelScreen::createScene());
    advanceTo(20.0); // the introduction has ended: the die can be tapped
    tapOn(board->smallDieButton());
    driver.advance(0.6);
    ASSERT_TRUE(board->isDieOverlayOpen());
    driver.random().script({0}); // face 1
    tapOn(board->bigDie());
    driver.advance(143 * 0.01 + 3.2);
    ASSERT_EQ(Char1_Dice_Counter[kWalkTarget], 1);

    eng::Sprite* tile = board->tileNumber(1);
    EXPECT_GT(tile->getLocalZOrder(), board->heroineToken()->getLocalZOrder());
    EXPECT_GT(tile->getLocalZOrder(), board->catToken()->getLocalZOrder());
    ASSERT_GT(board->hintLayer()->hand()->getNumberOfRunningActions(), 0u);
    const eng::Vec2 hand = centreOf(board->hintLayer()->hand());
    EXPECT_LT(hand.distance(centreOf(tile)), 120) << "the hand points at the tile";
    ASSERT_EQ(timesPlayed("Tap the shining number.mp3"), 1);
    const double prompt = lastStart("Tap the shining number.mp3");
    int praised = 0;
    for (const char* praise : {"awesome.mp3", "good job.mp3", "perfect.mp3", "welldone.mp3", "excellent.mp3",
                               "you doing great.mp3", "great.mp3", "Great!! Move ahead.mp3"})
        for (double at : driver.sounds().startTimes(praise)) {
            EXPECT_GT(at, prompt) << praise << ": the praise of the roll comes after where to tap";
            ++praised;
        }
    EXPECT_EQ(praised, 1);
    expectOneVoiceAtATime();

    const std::filesystem::path folder =
        std::filesystem::path(LV_ASSET_DIR).parent_path().parent_path() / "screens";
    std::filesystem::create_directories(folder);
    for (int frame = 0; frame < 90 && board->hintLayer()->hand()->getOpacity() < 255; ++frame)
        driver.step(); // the hand blinks: a frame where it shows
    EXPECT_TRUE(driver.captureFrame((folder / "guided_tile_step.png").string()));

    // Left alone, the reminder says what to do next: the tile, not whose turn it is.
    driver.advance(12.0);
    EXPECT_EQ(timesPlayed("Tap the shining number.mp3"), 2);
    EXPECT_EQ(timesPlayed("Its my  turn.mp3"), 0);

    tapOn(tile);
    driver.advance(0.1);
    EXPECT_EQ(tile->getLocalZOrder(), 0);
    EXPECT_EQ(board->hintLayer()->hand()->getOpacity(), 0);
    driver.advance(3.0);
    expectOneVoiceAtATime();
}

} // namespace
} // namespace game
