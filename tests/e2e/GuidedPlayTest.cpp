// A whole autoplayed game with guided play and the real pack: in its trace no character voice starts
// while another still plays (by the lengths of the pack's lines), and the board's tile step is said.
#include "game/common/GuidedPlay.h"
#include "engine/audio/Mp3Info.h"
#include "game/program/Program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Length of a pack line in seconds, read from its mp3. A file that cannot be read counts as 0 s,
// so the voice using it ends the moment it starts.
double packSeconds(const std::string& file) {
    const eng::Mp3Info info = eng::readMp3File(std::string(LV_ASSET_DIR) + "/sounds/" + file);
    return info.valid ? info.seconds : 0;
}

TEST(GuidedPlayRun, NoTwoCharacterVoicesPlayAtOnce) {
    fs::path folder = fs::temp_directory_path() / ("guided-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string trace = (folder / "run.trace").string();
    std::vector<std::string> args = {"lollyvale", "--headless", "--autoplay", "--guided",
                                     "--seed",    "1",          "--seconds",  "240",
                                     "--assets",  LV_ASSET_DIR, "--data-dir", (folder / "data").string(),
                                     "--trace",   trace};
    std::vector<const char*> argv;
    // argv only borrows the strings' buffers, so args must stay unchanged until runProgram
    // returns.
    for (const auto& a : args)
        argv.push_back(a.c_str());
    ASSERT_EQ(game::runProgram(static_cast<int>(argv.size()), argv.data()), 0);
    std::ifstream in(trace);
    std::string line;
    int voices = 0, tileSteps = 0;
    double voiceEnd = 0;
    int voiceId = 0;
    std::string playing;
    // A sound line reads time, kind, action and id; a play adds a loop field and then the file
    // name.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double time = 0;
        std::string kind, what;
        words >> time >> kind >> what;
        if (kind != "sound")
            continue;
        // The earlier time wins, so a stop can shorten a voice but never lengthen it: one due to
        // end at 13 s ends at 11 when stopped then, and stays at 13 when stopped at 15.
        if (what == "stop-all" || what == "pause-all") {
            voiceEnd = std::min(voiceEnd, time);
            continue;
        }
        int id = 0;
        words >> id;
        if (what == "stop" && id == voiceId)
            voiceEnd = std::min(voiceEnd, time);
        if (what != "play")
            continue;
        std::string loop, file;
        words >> loop;
        // File names contain spaces, so the rest of the line is taken whole and its leading blank
        // cut off.
        std::getline(words, file);
        file = file.substr(file.find_first_not_of(' '));
        if (!game::isCharacterVoice(file))
            continue;
        ++voices;
        tileSteps += file == "Tap the shining number.mp3";
        // A start may come up to a sixtieth of a second early, plus a hair for rounding: with
        // voiceEnd at 12.000, a start at 11.984 passes and one at 11.9 fails.
        EXPECT_GE(time + 1.0 / 60 + 1e-6, voiceEnd) << file << " at " << time << " s over " << playing;
        voiceEnd = time + packSeconds(file);
        voiceId = id;
        playing = file;
    }
    fs::remove_all(folder);
    // Without this floor, a trace with no voices in it would pass the overlap check.
    EXPECT_GT(voices, 20);
    EXPECT_GE(tileSteps, 1) << "the heroine should have rolled and been told which tile to tap";
}

} // namespace
