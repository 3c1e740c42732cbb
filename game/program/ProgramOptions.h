#pragma once
// ProgramOptions: the command line of the lollyvale program.
#include <cstdint>
#include <string>

namespace game {

struct ProgramOptions {
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    int windowWidth = 0, windowHeight = 0; // 0: fit the display
    bool mute = false;
    bool hasSeed = false;
    uint64_t seed = 0;
    std::string assetDir;
    std::string dataDir;
    std::string language; // a language code ("it"); empty: the environment's, else English
    bool kiosk = false;   // full screen, no quit key
    bool softwareRenderer = false;
    bool stretch = false; // fill the window exactly instead of keeping the picture's shape
    bool headless = false;
    double seconds = 0; // headless: how long to run (0: until the replay ends, or 60 s)
    std::string screenshotDir;
    double screenshotEvery = 0;
    bool realtime = false;
    bool timing = false; // report frame times, first frame and memory (headless: draw every frame)
    bool autoplay = false;
    bool autoplayMistakes = true; // the autoplay errs now and then, as a child does
    bool demo = false;            // the engine's demo scene instead of the game
    bool guided = false;          // guided play for the youngest children
    bool tapToMove = false;       // every drag of a piece can also be done by two taps
    bool hasMonkey = false;
    uint64_t monkeySeed = 0; // headless: a random player with this seed
    std::string recordPath;
    std::string replayPath;
    std::string tracePath;
};

// Reads the arguments; false with a message naming the bad argument.
bool parseProgramOptions(int argc, const char* const* argv, ProgramOptions& out, std::string& error);
std::string programUsage();

} // namespace game
