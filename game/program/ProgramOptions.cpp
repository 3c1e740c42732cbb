#include "game/program/ProgramOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace game {

namespace {

bool readNumber(const std::string& text, double low, double high, double& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || !end || *end != '\0' || !std::isfinite(value) || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool readSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    double w = 0, h = 0;
    if (x == std::string::npos || !readNumber(text.substr(0, x), 100, 16384, w) ||
        !readNumber(text.substr(x + 1), 100, 16384, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

std::string programUsage() {
    return "Usage: lollyvale [options]\n"
           "A game for small children in a land of sweets.\n"
           "\n"
           "  --help                 show this text\n"
           "  --demo                 the engine's demo scene instead of the game\n"
           "  --version              show the version\n"
           "  --fullscreen           start in full screen (F11 switches)\n"
           "  --window WxH           window size in pixels, e.g. 600x800\n"
           "  --kiosk                full screen with no quit key, for classrooms\n"
           "  --mute                 no sound\n"
           "  --software-renderer    draw without the graphics card (old machines)\n"
           "  --stretch              fill the window exactly instead of keeping the picture's shape\n"
           "  --letterbox            accepted for older launchers: the picture keeps its shape anyway\n"
           "  --seed N               start the random numbers from N\n"
           "  --assets DIR           the art and sound pack\n"
           "  --language CODE        speak and show this language (it, ca, cs, fi, en); default: the\n"
           "                         desktop's (LC_ALL, LC_MESSAGES, LANG, LANGUAGE), else English\n"
           "  --data-dir DIR         where settings and the candy picture are kept\n"
           "                         (default: $XDG_DATA_HOME/lollyvale or ~/.local/share/lollyvale)\n"
           "  --headless             run without a window\n"
           "  --seconds S            headless: play S seconds of game time; a window with --timing closes\n"
           "                         after S seconds\n"
           "  --screenshots DIR EVERY  headless: write a PNG frame into DIR every EVERY seconds\n"
           "  --realtime             headless: pace the run to the wall clock\n"
           "  --timing               report frame times and peak memory (headless: draw every frame)\n"
           "  --autoplay             the game plays itself with taps and drags, erring now and then\n"
           "  --no-mistakes          with --autoplay: never err, the fastest way through\n"
           "  --guided               guided play for the youngest children: one voice at a time, the tile\n"
           "                         to tap shown and said, forgiving drags, parents' switches held 2 s\n"
           "  --tap-to-move          every drag can also be done by two taps: one lifts the piece, the\n"
           "                         next puts it there (a tap on the piece puts it back)\n"
           "  --monkey SEED          headless: a random player, the same one as the monkey test's seed SEED\n"
           "                         (with --seed SEED and --record FILE, a failing seed becomes a journal)\n"
           "  --record FILE          write a journal of all input to FILE\n"
           "  --replay FILE          play a journal back, frame for frame\n"
           "  --trace FILE           write a time-stamped trace of scenes, sounds, host calls and random "
           "numbers\n";
}

bool parseProgramOptions(int argc, const char* const* argv, ProgramOptions& out, std::string& error) {
    ProgramOptions o;
    std::vector<std::string> args(argv + 1, argv + argc);
    auto value = [&](size_t& i, std::string& into) {
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return false;
        }
        into = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        double number = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--kiosk") {
            o.kiosk = o.fullscreen = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--software-renderer") {
            o.softwareRenderer = true;
        } else if (a == "--stretch") {
            o.stretch = true;
        } else if (a == "--letterbox") {
            // the picture keeps its shape by default; still accepted from older launchers
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--timing") {
            o.timing = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--no-mistakes") {
            o.autoplayMistakes = false;
        } else if (a == "--guided") {
            o.guided = true;
        } else if (a == "--tap-to-move") {
            o.tapToMove = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--window") {
            if (!value(i, v))
                return false;
            if (!readSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window wants a size like 600x800, not '" + v + "'";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(i, v))
                return false;
            if (!readNumber(v, 0, 9007199254740991.0, number) || std::floor(number) != number) {
                error = "--seed wants a whole number, not '" + v + "'";
                return false;
            }
            o.hasSeed = true;
            o.seed = static_cast<uint64_t>(number);
        } else if (a == "--monkey") {
            if (!value(i, v))
                return false;
            if (!readNumber(v, 0, 9007199254740991.0, number) || std::floor(number) != number) {
                error = "--monkey wants a whole number, not '" + v + "'";
                return false;
            }
            o.hasMonkey = true;
            o.monkeySeed = static_cast<uint64_t>(number);
        } else if (a == "--seconds") {
            if (!value(i, v))
                return false;
            if (!readNumber(v, 0, 1e7, o.seconds) || o.seconds <= 0) {
                error = "--seconds wants a number of seconds above 0, not '" + v + "'";
                return false;
            }
        } else if (a == "--screenshots") {
            if (!value(i, o.screenshotDir) || !value(i, v))
                return false;
            if (!readNumber(v, 1.0 / 60, 1e6, o.screenshotEvery)) {
                error = "--screenshots wants a folder and a number of seconds, not '" + v + "'";
                return false;
            }
        } else if (a == "--assets") {
            if (!value(i, o.assetDir))
                return false;
        } else if (a == "--language") {
            if (!value(i, o.language))
                return false;
        } else if (a == "--data-dir") {
            if (!value(i, o.dataDir))
                return false;
        } else if (a == "--record") {
            if (!value(i, o.recordPath))
                return false;
        } else if (a == "--replay") {
            if (!value(i, o.replayPath))
                return false;
        } else if (a == "--trace") {
            if (!value(i, o.tracePath))
                return false;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
    }
    if (!o.recordPath.empty() && !o.replayPath.empty()) {
        error = "--record and --replay cannot be used together";
        return false;
    }
    if (o.hasMonkey && !o.headless) {
        error = "--monkey works with --headless";
        return false;
    }
    if (!o.screenshotDir.empty() && !o.headless) {
        error = "--screenshots works with --headless";
        return false;
    }
    out = o;
    return true;
}

} // namespace game
