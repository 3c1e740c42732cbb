// The fixed waits after a spoken line — the task popup's and the board's introduction — against the
// lines of the default pack: a child is never left before a dimmed, silent screen for more than 1.5 s,
// and no line runs into what comes after its wait.
#include "engine/audio/Mp3Info.h"
#include "game/app/GameState.h"
#include "game/board/LevelScreen.h"
#include "game/common/SceneDriver.h"
#include "game/minigames/Stations.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

constexpr double kLongestSilence = 1.5;

double packSeconds(const std::string& file) {
    const eng::Mp3Info info = eng::readMp3File(std::string(LV_ASSET_DIR) + "/sounds/" + file);
    return info.valid ? info.seconds : 0;
}

void expectFills(const std::string& file, double wait) {
    const double line = packSeconds(file);
    ASSERT_GT(line, 0) << file << " is not in the pack";
    EXPECT_LE(wait - line, kLongestSilence) << file << " lasts " << line << " s of its " << wait << " s wait";
    EXPECT_LE(line, wait) << file << " lasts " << line << " s and runs past its " << wait << " s wait";
}

TEST(LinesFillTheirWaits, EveryTaskPopupLine) {
    for (int level = 1; level <= kStationCount; ++level) {
        const CharacterPopup::TaskLines& lines = stationOf(level)->taskLines;
        SCOPED_TRACE("station " + std::to_string(level));
        expectFills(lines.firstLine, lines.firstLineSeconds);
        if (!lines.secondLine.empty())
            expectFills(lines.secondLine, lines.secondLineSeconds);
    }
}

class BoardIntroductionTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    BoardIntroductionTest() : SceneDriver(testing::ScenePack::Default) {}
};

// The waits of a new game's introduction are measured as the board plays it: from each line to the
// next, and from the last to the moment the die can be tapped (the heroine's turn prompt).
TEST_F(BoardIntroductionTest, FillsEveryWaitUpToTheDie) {
    show<LevelScreen>(LevelScreen::createScene());
    advanceTo(30.0);
    const char* const order[] = {"we are in the candy land!!.mp3", "First of all tap on the dice.mp3",
                                 "Its zuzus turn, Tap on the dice.mp3"};
    for (int i = 0; i + 1 < 3; ++i) {
        const double from = lastStart(order[i]), to = lastStart(order[i + 1]);
        ASSERT_GE(from, 0) << order[i] << " was not said";
        ASSERT_GT(to, from) << order[i + 1] << " was not said after " << order[i];
        expectFills(order[i], to - from);
    }
}

} // namespace
} // namespace game
