/*
 * Holds the one list of the program's long options and the lookup by word. A row carries what an
 * option is called, what kind of value it takes, where it may be given, its two descriptions and a
 * small function that stores the value read into ProgramOptions. The configuration reader uses the
 * lookup to learn a key's reach and kind, and the documentation writer walks the rows in order, so
 * a change to a row changes what is accepted and what is written about it.
 */
#include "game/program/OptionTable.h"

namespace game {

// To add an option, add a row; its place here is its place in the lists. The name is written
// without dashes and is also the configuration key, so it must hold no blank, "=" or "#". Reach
// decides more than the texts: an Anywhere row gets a line in the sample configuration, and a
// CommandLineOnly one is refused in a configuration file. A setter can touch more than its own
// field: kiosk also sets fullscreen, while letterbox sets nothing. No switch has a setter that
// undoes it, which is why the configuration reader drops a switch's word for `key = false`.
const std::vector<OptionRow>& programOptionTable() {
    using O = ProgramOptions;
    using V = ReadValue;
    // In the order --help, the man page and the sample configuration list them.
    static const std::vector<OptionRow> rows = {
        {"help", OptionValue::None, "", OptionReach::CommandLineOnly, "show this text",
         "Show the options and stop.", [](O& o, const V&) { o.help = true; }},
        {"demo", OptionValue::None, "", OptionReach::Anywhere, "the engine's demo scene instead of the game",
         "The engine's demo scene instead of the game.", [](O& o, const V&) { o.demo = true; }},
        {"version", OptionValue::None, "", OptionReach::CommandLineOnly, "show the version",
         "Show the version and stop.", [](O& o, const V&) { o.version = true; }},
        {"fullscreen", OptionValue::None, "", OptionReach::Anywhere, "start in full screen (F11 switches)",
         "Start in full screen.", [](O& o, const V&) { o.fullscreen = true; }},
        {"window", OptionValue::Size, "WxH", OptionReach::Anywhere, "window size in pixels, e.g. 600x800",
         "Start in a window of that size in pixels, e.g. 600x800.",
         [](O& o, const V& v) {
             // Both sides come from one Size value, so --window 600x800 sets the width to 600 and
             // the height to 800. The setter stores them as they come and checks nothing; any
             // limit on the size has to be applied before it runs.
             o.windowWidth = v.width;
             o.windowHeight = v.height;
         }},
        {"kiosk", OptionValue::None, "", OptionReach::Anywhere,
         "full screen with no quit key, for classrooms",
         "Full screen for classrooms: closing the window, F11, the back key on the title screen and the "
         "privacy link do nothing; an adult quits with Ctrl+Shift+Q.",
         [](O& o, const V&) { o.kiosk = o.fullscreen = true; }},
        {"mute", OptionValue::None, "", OptionReach::Anywhere, "no sound", "No sound.",
         [](O& o, const V&) { o.mute = true; }},
        {"software-renderer", OptionValue::None, "", OptionReach::Anywhere,
         "draw without the graphics card (old machines)", "Draw without the graphics card, for old machines.",
         [](O& o, const V&) { o.softwareRenderer = true; }},
        {"stretch", OptionValue::None, "", OptionReach::Anywhere,
         "fill the window exactly instead of keeping the picture's shape",
         "Fill the window exactly instead of keeping the picture's shape.",
         [](O& o, const V&) { o.stretch = true; }},
        // The picture keeps its shape by default; still accepted from older launchers.
        {"letterbox", OptionValue::None, "", OptionReach::Anywhere,
         "accepted for older launchers: the picture keeps its shape anyway",
         "Accepted for older launchers; the picture keeps its shape anyway.", [](O&, const V&) {}},
        {"seed", OptionValue::WholeNumber, "N", OptionReach::Anywhere, "start the random numbers from N",
         "Start the random numbers from N: the same game every time.",
         [](O& o, const V& v) {
             // The flag is kept beside the number because 0 is a seed like any other: --seed 0
             // must be told apart from no --seed at all. Code that reads seed has to look at
             // hasSeed first.
             o.hasSeed = true;
             // The number field is shared by the kinds of value that are numbers, such as the
             // seconds below, so it is converted here to the seed's own unsigned type.
             o.seed = static_cast<uint64_t>(v.number);
         }},
        {"assets", OptionValue::Text, "DIR", OptionReach::Anywhere, "the art and sound pack",
         "Use another art and sound pack, with the same folders and names.",
         [](O& o, const V& v) { o.assetDir = v.text; }},
        {"language", OptionValue::Text, "CODE", OptionReach::Anywhere,
         "speak and show this language (it, ca, cs, fi, en); default: the\n"
         "desktop's (LC_ALL, LC_MESSAGES, LANG, LANGUAGE), else English",
         "Speak and show the language CODE (it, ca, cs, fi, or en for English). Without it a window follows "
         "the desktop's language (LC_ALL, LC_MESSAGES, LANG, then LANGUAGE), else English; a language the "
         "pack does not have is English.",
         [](O& o, const V& v) { o.language = v.text; }},
        {"data-dir", OptionValue::Text, "DIR", OptionReach::Anywhere,
         "where settings and the candy picture are kept\n"
         "(default: $XDG_DATA_HOME/lollyvale or ~/.local/share/lollyvale)",
         "Keep the settings and the candy picture in DIR.", [](O& o, const V& v) { o.dataDir = v.text; }},
        {"headless", OptionValue::None, "", OptionReach::HeadlessOnly, "run without a window",
         "Run without a window, as fast as the machine allows.", [](O& o, const V&) { o.headless = true; }},
        {"seconds", OptionValue::Seconds, "S", OptionReach::Anywhere,
         "headless: play S seconds of game time; a window with --timing closes\nafter S seconds",
         "With --headless: play S seconds of game time; in a window with --timing: close after S seconds.",
         [](O& o, const V& v) { o.seconds = v.number; }},
        {"screenshots", OptionValue::FolderAndSeconds, "DIR EVERY", OptionReach::HeadlessOnly,
         "headless: write a PNG frame into DIR every EVERY seconds",
         "With --headless: write a PNG frame into DIR every EVERY seconds.",
         [](O& o, const V& v) {
             // One option fills two fields: the folder comes from the value's text and the
             // interval from its number. They are set together, so this option never gives a
             // folder without also setting how often to write into it.
             o.screenshotDir = v.text;
             o.screenshotEvery = v.number;
         }},
        // Accepted in a window too, where it does nothing: older scripts pass it to both.
        {"realtime", OptionValue::None, "", OptionReach::Anywhere, "headless: pace the run to the wall clock",
         "With --headless: pace the run to the wall clock.", [](O& o, const V&) { o.realtime = true; }},
        {"timing", OptionValue::None, "", OptionReach::Anywhere,
         "report frame times and peak memory (headless: draw every frame)",
         "Report frame times and peak memory at the end (with --headless: draw every frame).",
         [](O& o, const V&) { o.timing = true; }},
        {"autoplay", OptionValue::None, "", OptionReach::Anywhere,
         "the game plays itself with taps and drags, erring now and then",
         "The game plays itself with taps and drags, erring now and then as a child does.",
         [](O& o, const V&) { o.autoplay = true; }},
        {"no-mistakes", OptionValue::None, "", OptionReach::Anywhere,
         "with --autoplay: never err, the fastest way through",
         "With --autoplay: never err, and take the fastest way through.",
         [](O& o, const V&) { o.autoplayMistakes = false; }},
        {"guided", OptionValue::None, "", OptionReach::Anywhere,
         "guided play for the youngest children: one voice at a time, the tile\n"
         "to tap shown and said, forgiving drags, parents' switches held 2 s",
         "Guided play for the youngest children: one voice at a time with the music stepping down under it, "
         "the tile to tap shown and said, the pause popup's question said, reminders of what to do next, "
         "forgiving drags, twice the time at the stove and the fridge, and the title's switches answering "
         "only to a press held for 2 seconds.",
         [](O& o, const V&) { o.guided = true; }},
        {"tap-to-move", OptionValue::None, "", OptionReach::Anywhere,
         "every drag can also be done by two taps: one lifts the piece, the\n"
         "next puts it there (a tap on the piece puts it back)",
         "For children who cannot drag yet: every drag of a piece can also be done by two taps. A tap on a "
         "piece lifts it (it glows while it is held); the next tap moves it there and lets it go, and the "
         "game judges the drop as it judges a drag. A tap on the held piece puts it back.",
         [](O& o, const V&) { o.tapToMove = true; }},
        {"monkey", OptionValue::WholeNumber, "SEED", OptionReach::HeadlessOnly,
         "headless: a random player, the same one as the monkey test's seed SEED\n"
         "(with --seed SEED and --record FILE, a failing seed becomes a journal)",
         "With --headless: a random player, the same as the monkey test's seed SEED.",
         [](O& o, const V& v) {
             // The random player's seed has its own flag and field, apart from --seed. Giving
             // --monkey 7 leaves hasSeed false, so a run that is to fix the game's seed through
             // the options as well needs both. As with --seed, the flag lets 0 be a real choice.
             o.hasMonkey = true;
             o.monkeySeed = static_cast<uint64_t>(v.number);
         }},
        {"record", OptionValue::Text, "FILE", OptionReach::Anywhere, "write a journal of all input to FILE",
         "Write a journal of all input to FILE.", [](O& o, const V& v) { o.recordPath = v.text; }},
        {"replay", OptionValue::Text, "FILE", OptionReach::Anywhere, "play a journal back, frame for frame",
         "Play a journal back, frame for frame.", [](O& o, const V& v) { o.replayPath = v.text; }},
        {"trace", OptionValue::Text, "FILE", OptionReach::Anywhere,
         "write a time-stamped trace of scenes, sounds, host calls and random numbers",
         "Write a time-stamped trace of scenes, sounds, host calls and random numbers.",
         [](O& o, const V& v) { o.tracePath = v.text; }},
    };
    // The rows are a static built on the first call, so the reference, and the row pointers
    // findOption gives out, stay good after the call returns. They are const: nobody may change a
    // row at run time.
    return rows;
}

// Finds the row for a word as it stands on the command line, dashes included; a caller with a bare
// key has to put "--" before it, as the configuration reader does. The name must match exactly:
// "--Seed", "--see" and "--seed=5" find nothing. Of two rows with the same name only the first
// would ever be found.
const OptionRow* findOption(const std::string& word) {
    // "--seed" is looked up as "seed" and "-h" as "help", the only short form. A word without two
    // dashes, such as "seed" or "-m", becomes the empty name, as does "--" alone, and the test in
    // the loop keeps an empty name from matching.
    std::string name = word == "-h" ? "help" : word.rfind("--", 0) == 0 ? word.substr(2) : std::string();
    for (const OptionRow& row : programOptionTable())
        if (!name.empty() && name == row.name)
            return &row;
    // Null is the ordinary answer for an unknown word, not an error, so callers must test the
    // pointer before they read the row.
    return nullptr;
}

} // namespace game
