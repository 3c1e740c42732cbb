/*
 * Turns the text of an input journal into InputEvents in frame order, and writes live events as
 * lines of text. For reading, the text is cut into lines; parseLine checks each one against the
 * order and size limits, and parseGesture may expand it into many events. A final sort orders
 * them, and only then is the caller's Journal changed. For writing, each line goes through put,
 * which gives up at the first failure, and close tells whether there was one.
 */
#include "engine/app/Journal.h"

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <sys/stat.h>

namespace eng {

namespace {

using Kind = InputEvent::Kind;

// These names are part of the file format. A key added here has to be added to the list in
// keyFromName too, or its lines cannot be read back.
const char* keyName(KeyCode key) {
    switch (key) {
    case KeyCode::Back:
        return "back";
    case KeyCode::Menu:
        return "menu";
    case KeyCode::Space:
        return "space";
    case KeyCode::Enter:
        return "enter";
    case KeyCode::F11:
        return "f11";
    default:
        return "unknown";
    }
}

bool keyFromName(const std::string& name, KeyCode& key) {
    for (KeyCode k : {KeyCode::Back, KeyCode::Menu, KeyCode::Space, KeyCode::Enter, KeyCode::F11}) {
        if (name == keyName(k)) {
            key = k;
            return true;
        }
    }
    return false;
}

// Reads one line's words; numbers are checked as they are taken.
class Words {
  public:
    // Splits at any white space, so tabs, repeated blanks and the '\r' of a Windows line end do no
    // harm.
    explicit Words(const std::string& line) {
        std::istringstream in(line);
        std::string w;
        while (in >> w)
            words_.push_back(w);
    }
    // True once every word has been taken; parseLine uses it to find words left over after an
    // event.
    bool empty() const { return index_ >= words_.size(); }
    bool word(std::string& out) {
        if (empty())
            return false;
        out = words_[index_++];
        return true;
    }
    // The whole word has to be a number: "12x" leaves `end` on the x, "1e999" sets errno, and
    // "nan" and "inf" fail the last test. The word is used up even when the result is false.
    bool number(double& out) {
        std::string w;
        if (!word(w))
            return false;
        char* end = nullptr;
        errno = 0;
        out = std::strtod(w.c_str(), &end);
        return errno == 0 && end && *end == '\0' && std::isfinite(out);
    }
    // Takes whole numbers from 0 to `limit`. They pass through a double, so "1e3" is read as 1000
    // while "2.5" is refused, and `limit` should stay within what a double holds exactly. `out` is
    // set only on success.
    bool count(uint64_t& out, uint64_t limit) {
        double d;
        if (!number(d) || d < 0 || d > static_cast<double>(limit) || std::floor(d) != d)
            return false;
        out = static_cast<uint64_t>(d);
        return true;
    }
    // Coordinates beyond a million either way are refused while still doubles, before they are
    // narrowed to float.
    bool point(Vec2& out) {
        double x, y;
        if (!number(x) || !number(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
            return false;
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }

  private:
    std::vector<std::string> words_;
    size_t index_ = 0;
};

constexpr uint64_t kMaxFrame = 60ull * 60 * 60 * 24 * 30; // a month of play
constexpr int kMaxFinger = 9;
// What a journal may expand to. A recorded journal holds one event a line, so its file's bound also
// bounds its events; hand-written gestures (a long drag) expand, and may together make no more than a
// few fingers' worth of events a frame, counted from the start to the last frame they reach.
constexpr size_t kMaxEvents = 2'000'000;
// The allowance grows with the journal's reach: events up to frame 59 may number 1000 + 16 × 60 =
// 1960. The free part leaves room for a short journal with many events in its first frames.
constexpr uint64_t kEventsPerFrame = 16;
constexpr uint64_t kEventsFree = 1000;
// A line of a journal is at most this long (the file's own bound is FileRead's).
constexpr size_t kMaxJournalLine = 4096;

bool parseTouch(Words& w, Kind kind, uint64_t frame, std::vector<InputEvent>& out, std::string& why) {
    uint64_t finger;
    InputEvent e;
    if (!w.count(finger, kMaxFinger) || !w.point(e.point)) {
        why = "expected a finger (0-9) and a point";
        return false;
    }
    e.kind = kind;
    e.frame = frame;
    e.id = static_cast<int>(finger);
    out.push_back(e);
    return true;
}

// Appends the events of one line to `out`. Each gesture must push its furthest event last, because
// parseLine reads the reach of the line from the back of the list. Gestures that name no finger
// use finger 0.
bool parseGesture(Words& w, const std::string& verb, uint64_t frame, std::vector<InputEvent>& out,
                  std::string& why) {
    if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel") {
        Kind kind = verb == "down"   ? Kind::TouchDown
                    : verb == "move" ? Kind::TouchMove
                    : verb == "up"   ? Kind::TouchUp
                                     : Kind::TouchCancel;
        return parseTouch(w, kind, frame, out, why);
    }
    if (verb == "tap") {
        Vec2 p;
        if (!w.point(p)) {
            why = "tap needs a point";
            return false;
        }
        out.push_back({Kind::TouchDown, frame, 0, p, KeyCode::Unknown});
        // The release falls one frame after the press, so the game sees the finger down for a
        // frame.
        out.push_back({Kind::TouchUp, frame + 1, 0, p, KeyCode::Unknown});
        return true;
    }
    if (verb == "drag") {
        Vec2 from, to;
        double seconds;
        if (!w.point(from) || !w.point(to) || !w.number(seconds) || seconds < 0 || seconds > 600) {
            why = "drag needs two points and a duration in seconds (0-600)";
            return false;
        }
        // Rounds up to whole frames, and at least one, so even a drag of 0 seconds moves once and
        // ends exactly on `to`. 0.05 s from frame 10 gives a press at 10, moves at 11, 12 and 13,
        // and the release at 13 after the last move.
        uint64_t frames = std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(seconds * 60 - 1e-6)));
        out.push_back({Kind::TouchDown, frame, 0, from, KeyCode::Unknown});
        for (uint64_t f = 1; f <= frames; ++f) {
            float t = static_cast<float>(f) / static_cast<float>(frames);
            out.push_back({Kind::TouchMove, frame + f, 0, from + (to - from) * t, KeyCode::Unknown});
        }
        out.push_back({Kind::TouchUp, frame + frames, 0, to, KeyCode::Unknown});
        return true;
    }
    if (verb == "keydown" || verb == "keyup" || verb == "key") {
        std::string name;
        KeyCode key;
        if (!w.word(name) || !keyFromName(name, key)) {
            why = "unknown key";
            return false;
        }
        // "key" is neither of the two excluded verbs, so it passes both tests and makes a press
        // and a release in the same frame.
        if (verb != "keyup")
            out.push_back({Kind::KeyDown, frame, 0, {}, key});
        if (verb != "keydown")
            out.push_back({Kind::KeyUp, frame, 0, {}, key});
        return true;
    }
    if (verb == "back") {
        out.push_back({Kind::KeyDown, frame, 0, {}, KeyCode::Back});
        out.push_back({Kind::KeyUp, frame, 0, {}, KeyCode::Back});
        return true;
    }
    if (verb == "background" || verb == "foreground") {
        out.push_back(
            {verb == "background" ? Kind::Background : Kind::Foreground, frame, 0, {}, KeyCode::Unknown});
        return true;
    }
    why = "unknown event '" + verb + "'";
    return false;
}

// Handles one line with its comment already cut off. `lastFrame` is the frame at which the latest
// event line starts, and guards the order of lines; `lastEventFrame` is the furthest frame that
// any event reaches, and sets how many events are allowed.
bool parseLine(const std::string& line, Journal& journal, uint64_t& lastFrame, uint64_t& lastEventFrame,
               std::string& why) {
    Words w(line);
    std::string first;
    if (!w.word(first))
        return true;
    // The header is checked where it appears but not asked for, so a journal written by hand may
    // leave it out.
    if (first == "lollyvale-journal") {
        double version;
        if (!w.number(version) || version != 1) {
            why = "unknown journal version";
            return false;
        }
        return true;
    }
    if (first == "seed") {
        uint64_t seed;
        // The limit is 2^53 - 1. Above it a double no longer holds every whole number, and a seed
        // would be rounded to its neighbour and play a different game; it is refused instead.
        if (!w.count(seed, ~0ull >> 11)) {
            why = "seed must be a whole number";
            return false;
        }
        journal.seed = seed;
        return true;
    }
    uint64_t frame;
    if (first == "frame") {
        if (!w.count(frame, kMaxFrame)) {
            why = "frame must be a whole number";
            return false;
        }
    } else if (first == "at") {
        double seconds;
        if (!w.number(seconds) || seconds < 0 || seconds * 60 > static_cast<double>(kMaxFrame)) {
            why = "at needs a time in seconds";
            return false;
        }
        // Goes to the nearest frame: "at 1.5" is frame 90.
        frame = static_cast<uint64_t>(std::llround(seconds * 60));
    } else {
        why = "a line starts with 'frame', 'at' or 'seed'";
        return false;
    }
    // Only the starts of lines are compared, and equal frames are fine. After a two-second drag at
    // frame 0 a line for frame 10 is still accepted, though the drag runs to frame 120.
    if (frame < lastFrame) {
        why = "events must come in order of frames";
        return false;
    }
    std::string verb;
    if (!w.word(verb)) {
        why = "missing event";
        return false;
    }
    size_t before = journal.events.size();
    if (!parseGesture(w, verb, frame, journal.events, why))
        return false;
    // Checked after the line has been expanded. The duration limit on a drag keeps the excess
    // small: 600 s make at most 36,002 events.
    if (journal.events.size() > kMaxEvents) {
        why = "the journal holds more than " + std::to_string(kMaxEvents) + " events";
        return false;
    }
    if (journal.events.size() > before)
        lastEventFrame = std::max(lastEventFrame, journal.events.back().frame);
    // The +1 counts frame 0. One drag makes about one event a frame and stays far below this; it
    // takes many long drags laid over each other to reach it.
    if (journal.events.size() > kEventsFree + kEventsPerFrame * (lastEventFrame + 1)) {
        why = "the gestures so far make more than " + std::to_string(kEventsPerFrame) +
              " events a frame (the journal expands beyond what a run can play)";
        return false;
    }
    if (!w.empty()) {
        // Takes the events of the refused line out of the list again.
        journal.events.resize(before);
        why = "unexpected words at the end";
        return false;
    }
    lastFrame = frame;
    return true;
}

// Reads a journal a line at a time.
class LineReader {
  public:
    // A '#' starts a comment that runs to the end of the line, wherever it stands. The count goes
    // up first, so an error names the line just given, counting from 1.
    bool line(std::string text, std::string& error) {
        ++number_;
        if (auto hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::string why;
        if (!parseLine(text, journal_, lastFrame_, lastEventFrame_, why)) {
            error = "line " + std::to_string(number_) + ": " + why;
            return false;
        }
        return true;
    }
    int number() const { return number_; }
    // The sort must be stable: events of one frame keep the order of the file, so a press stays
    // ahead of its release when both fall in the same frame. The journal is moved out, which ends
    // the use of this reader.
    void finish(Journal& out) {
        // Gestures written by hand may overlap the lines after them: keep the events in frame order.
        std::stable_sort(journal_.events.begin(), journal_.events.end(),
                         [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
        out = std::move(journal_);
    }

  private:
    Journal journal_;
    uint64_t lastFrame_ = 0;
    uint64_t lastEventFrame_ = 0; // the furthest frame an event reaches
    int number_ = 0;
};

} // namespace

bool Journal::parse(const std::string& text, Journal& out, std::string& error) {
    LineReader reader;
    for (size_t start = 0; start < text.size();) {
        // Without a final newline, find gives npos and the minimum turns it into the end of the
        // text, so the last line is still read. On an error the function returns before finish,
        // and `out` keeps what it had.
        size_t end = std::min(text.find('\n', start), text.size());
        if (!reader.line(text.substr(start, end - start), error))
            return false;
        start = end + 1;
    }
    reader.finish(out);
    return true;
}

bool Journal::load(const std::string& path, Journal& out, std::string& error) {
    struct stat st {};
    // A folder gets a message of its own. When stat fails, for instance because nothing is there,
    // the read below is left to report it.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = path + " is a folder, not a journal";
        return false;
    }
    std::string text;
    if (!readOutsideFile(path, FileKind::Journal, text, error))
        return false;
    LineReader reader;
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        // Tested before the line is copied or parsed, so comments count towards the length. The
        // reader has not counted this line yet, hence the + 1 in the message.
        if (end - start > kMaxJournalLine) {
            error = "line " + std::to_string(reader.number() + 1) + " is longer than " +
                    std::to_string(kMaxJournalLine) + " bytes";
            return false;
        }
        if (!reader.line(text.substr(start, end - start), error))
            return false;
        start = end + 1;
    }
    reader.finish(out);
    return true;
}

JournalWriter::~JournalWriter() {
    close();
}

// Ends any journal still open and forgets its failure. The result tells only whether the new file
// could be opened; a header that cannot be written is remembered in failed_ and comes out of
// close().
bool JournalWriter::open(const std::string& path, uint64_t seed) {
    close();
    path_ = path;
    failed_ = false;
    std::string error; // the caller names the file that cannot be written
    if (!file_.open(path, error))
        return false;
    put("lollyvale-journal 1\nseed " + std::to_string(seed) + "\n");
    return true;
}

// Flushes after every piece, so the lines up to a crash of the program have already reached the
// system. After one failure nothing more is written: the error is logged once, and the file does
// not go on past a gap.
bool JournalWriter::put(const std::string& text) {
    if (!file_.isOpen() || failed_)
        return false;
    std::FILE* stream = file_.stream();
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0) {
        failed_ = true;
        log::error("Journal", "cannot write the journal ", path_, ": ", std::strerror(errno));
        return false;
    }
    return true;
}

bool JournalWriter::close() {
    std::string error;
    // The file is closed first, whatever failed_ says; with the two tests swapped, a journal that
    // had failed would stay open. An error is logged only if no earlier one was.
    if (!file_.close(error) && !failed_) {
        failed_ = true;
        log::error("Journal", "cannot write the journal ", path_, ": ", error);
    }
    return !failed_;
}

// Writes one event as one line, with the verbs parseGesture reads. Taps and drags are not put
// together again: they appear as their single downs, moves and ups. The buffer has ample room, as
// the longest touch line stays under 100 characters.
std::string JournalWriter::formatLine(const InputEvent& e) {
    char buffer[160];
    // uint64_t is not the same type on every platform; the cast makes it match %llu.
    auto frame = static_cast<unsigned long long>(e.frame);
    switch (e.kind) {
    case Kind::TouchDown:
    case Kind::TouchMove:
    case Kind::TouchUp:
    case Kind::TouchCancel: {
        const char* verb = e.kind == Kind::TouchDown   ? "down"
                           : e.kind == Kind::TouchMove ? "move"
                           : e.kind == Kind::TouchUp   ? "up"
                                                       : "cancel";
        // Nine significant digits bring a float back bit for bit.
        std::snprintf(buffer, sizeof buffer, "frame %llu %s %d %.9g %.9g", frame, verb, e.id, e.point.x,
                      e.point.y);
        break;
    }
    case Kind::KeyDown:
    case Kind::KeyUp:
        std::snprintf(buffer, sizeof buffer, "frame %llu %s %s", frame,
                      e.kind == Kind::KeyDown ? "keydown" : "keyup", keyName(e.key));
        break;
    case Kind::Background:
    case Kind::Foreground:
        std::snprintf(buffer, sizeof buffer, "frame %llu %s", frame,
                      e.kind == Kind::Background ? "background" : "foreground");
        break;
    }
    return buffer;
}

// Does nothing while no journal is open, so a caller may pass on every event without asking first.
void JournalWriter::write(const InputEvent& event) {
    if (file_.isOpen())
        put(formatLine(event) + "\n");
}

} // namespace eng
