#pragma once
// Journal: the record of what came from outside during a run, so that the run can be played again
// exactly: the seed of the random source, then every touch, key and background/foreground switch with
// the frame it arrived on.
//
// The text format, one event a line ('#' starts a comment, blank lines are ignored):
//
//     lollyvale-journal 1
//     seed 12345
//     frame 120 down 0 384.5 512      touch 0 pressed at design point (384.5, 512)
//     frame 121 move 0 390 515
//     frame 125 up 0 390 515
//     frame 300 keydown back          and keyup back
//     frame 400 background            and foreground
//
// Lines written by hand may also use seconds and whole gestures; each is turned into the plain events
// above (a time of t seconds is frame round(t · 60)):
//
//     at 2.5 tap 384 512              press, one frame, release
//     at 4 drag 100 200 400 200 0.5   press, a move every frame for 0.5 s, release
//     frame 600 back                  the back key pressed and released
//
// Points are design points (768 × 1024, y up). Events must come in order of frames.
#include "engine/core/Event.h"
#include "engine/core/FileWrite.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace eng {

struct Journal {
    uint64_t seed = 1;
    std::vector<InputEvent> events;

    // Parses a journal; on failure returns false with `error` naming the line and the reason.
    static bool parse(const std::string& text, Journal& out, std::string& error);
    static bool load(const std::string& path, Journal& out, std::string& error);
};

// Writes a journal as the run goes, through a file put in place when it closes (see RunFile); every line
// is flushed, so a crash keeps what came before it in the temporary file beside the name. A line that
// cannot be written (a full disk) is logged once, by the file's name, and writing stops.
class JournalWriter {
  public:
    JournalWriter() = default;
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    bool open(const std::string& path, uint64_t seed);
    void write(const InputEvent& event);
    // Closes the file; false when any line could not be written.
    bool close();
    bool isOpen() const { return file_.isOpen(); }
    bool failed() const { return failed_; }
    static std::string formatLine(const InputEvent& event);

  private:
    bool put(const std::string& text);

    RunFile file_;
    std::string path_;
    bool failed_ = false;
};

// Hands a journal's events to the Director on their frames.
class JournalPlayer {
  public:
    explicit JournalPlayer(Journal journal) : journal_(std::move(journal)) {}
    // Delivers every event due on the Director's current frame (call before each tick). Background and
    // foreground go to `onLifeCycle` (true: background).
    template <typename Deliver, typename LifeCycle>
    void deliverDue(uint64_t frame, Deliver deliver, LifeCycle onLifeCycle) {
        while (next_ < journal_.events.size() && journal_.events[next_].frame <= frame) {
            const InputEvent& e = journal_.events[next_++];
            if (e.kind == InputEvent::Kind::Background || e.kind == InputEvent::Kind::Foreground)
                onLifeCycle(e.kind == InputEvent::Kind::Background);
            else
                deliver(e);
        }
    }
    bool finished() const { return next_ >= journal_.events.size(); }
    uint64_t lastFrame() const { return journal_.events.empty() ? 0 : journal_.events.back().frame; }
    const Journal& journal() const { return journal_; }

  private:
    Journal journal_;
    size_t next_ = 0;
};

} // namespace eng
