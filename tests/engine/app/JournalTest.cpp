// The journal of a run: written lines read back as the same events; hand-written lines; bad lines.
#include "engine/app/Journal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace eng;
using Kind = InputEvent::Kind;

// Events go out through JournalWriter::formatLine and come back through Journal::parse, and each
// field is compared on its own, so a failure names the field and the index. The frames never go
// down from one event to the next, because parse refuses events that are out of order.
TEST(JournalTest, WrittenEventsReadBackBitForBit) {
    // Values such as 0.1f and 1e-7f have no short exact decimal form, so a writer that rounds to a
    // few places would lose them.
    std::vector<InputEvent> events = {{Kind::TouchDown, 3, 0, {384.123456f, 0.1f}, KeyCode::Unknown},
                                      {Kind::TouchMove, 4, 0, {-1.5f, 1023.999f}, KeyCode::Unknown},
                                      {Kind::TouchUp, 9, 1, {1e-7f, 77}, KeyCode::Unknown},
                                      {Kind::KeyDown, 9, 0, {}, KeyCode::Back},
                                      {Kind::KeyUp, 9, 0, {}, KeyCode::Back},
                                      {Kind::Background, 20, 0, {}, KeyCode::Unknown},
                                      {Kind::Foreground, 80, 0, {}, KeyCode::Unknown}};
    std::string text = "lollyvale-journal 1\nseed 987654321\n";
    // formatLine gives the line without its end, so the newline is added here.
    for (const auto& e : events)
        text += JournalWriter::formatLine(e) + "\n";
    Journal journal;
    std::string error;
    ASSERT_TRUE(Journal::parse(text, journal, error)) << error;
    EXPECT_EQ(journal.seed, 987654321u);
    // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(journal.events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(journal.events[i].kind, events[i].kind) << i;
        EXPECT_EQ(journal.events[i].frame, events[i].frame) << i;
        EXPECT_EQ(journal.events[i].id, events[i].id) << i;
        EXPECT_EQ(journal.events[i].point, events[i].point) << i;
        EXPECT_EQ(journal.events[i].key, events[i].key) << i;
    }
}

TEST(JournalTest, HandWrittenGesturesBecomePlainEvents) {
    Journal journal;
    std::string error;
    // At 60 frames a second, second 1 is frame 60 and second 2 is frame 120. A drag of 0.1 s lasts
    // 6 frames.
    ASSERT_TRUE(Journal::parse(
        "# a child at play\nat 1 tap 100 200\nat 2 drag 0 0 60 0 0.1\nframe 300 back\n", journal, error))
        << error;
    // The tap makes a press and a release, the drag a press, six moves and a release, and back a
    // key down and a key up.
    ASSERT_EQ(journal.events.size(), 2u + 8u + 2u);
    EXPECT_EQ(journal.events[0].frame, 60u);
    EXPECT_EQ(journal.events[1].kind, Kind::TouchUp);
    EXPECT_EQ(journal.events[1].frame, 61u);
    EXPECT_EQ(journal.events[2].frame, 120u);         // drag pressed
    EXPECT_EQ(journal.events[8].point, Vec2(60, 0));  // last move at the end point
    EXPECT_EQ(journal.events[9].kind, Kind::TouchUp); // released after 6 frames
    EXPECT_EQ(journal.events[9].frame, 126u);
    EXPECT_EQ(journal.events[11].key, KeyCode::Back);
}

// A few hundred lines of ten-minute drags, all at once, would expand to millions of events: the line
// where the gestures outgrow what a run can play is named. The longest single drag, and a drag a frame
// for as long as a drag lasts, stay within it.
TEST(JournalTest, GesturesThatExpandBeyondWhatARunCanPlayAreRefusedByLine) {
    // Each line is a drag of 600 s, or 36000 frames: 36000 moves, a press and a release make 36002
    // events.
    std::string pileOfDrags;
    for (int i = 0; i < 220; ++i)
        pileOfDrags += "frame " + std::to_string(i) + " drag 0 0 700 900 600\n";
    Journal journal;
    std::string error;
    EXPECT_FALSE(Journal::parse(pileOfDrags, journal, error));
    // Sixteen drags make 576032 events over about 36016 frames, just under 16 a frame; the
    // seventeenth brings 612034, about 17 a frame. Only the start of the message is compared.
    EXPECT_EQ(error.rfind("line 17: the gestures so far make more than 16 events a frame", 0), 0u) << error;

    // The long drag lasts until frame 36000 while the later lines start from frame 60 on, so lines
    // need to be in order of their starting frames only.
    std::string withinReach = "frame 0 drag 0 0 700 900 600\n";
    for (int i = 1; i < 600; ++i)
        withinReach += "at " + std::to_string(i) + " drag 10 10 20 20 1\n";
    EXPECT_TRUE(Journal::parse(withinReach, journal, error)) << error;
    // Each of the 599 one-second drags makes 60 moves, a press and a release. The journal is the
    // one the refused parse was given, so the exact count also shows that nothing of that attempt
    // is left in it.
    EXPECT_EQ(journal.events.size(), 36002u + 599u * 62u);
}

// The whole message is compared, line number included; the cases with two lines show that the
// count goes on past a good first line.
TEST(JournalTest, ABadLineIsNamedWithItsReason) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (Case c :
         {Case{"frame 10 tap 1\n", "line 1: tap needs a point"},
          Case{"seed 1\nframe x down 0 1 1\n", "line 2: frame must be a whole number"},
          Case{"frame 10 down 0 1 1\nframe 5 up 0 1 1\n", "line 2: events must come in order of frames"},
          Case{"frame 1 jump 0 0\n", "line 1: unknown event 'jump'"},
          Case{"frame 1 down 12 0 0\n", "line 1: expected a finger (0-9) and a point"},
          Case{"frame 1 down 0 nan 0\n", "line 1: expected a finger (0-9) and a point"},
          Case{"frame 1 key nope\n", "line 1: unknown key"},
          Case{"hello\n", "line 1: a line starts with 'frame', 'at' or 'seed'"},
          Case{"frame 1 back now\n", "line 1: unexpected words at the end"},
          Case{"lollyvale-journal 2\n", "line 1: unknown journal version"}}) {
        // Fresh for each case, so a message from the case before cannot pass for this one.
        Journal journal;
        std::string error;
        EXPECT_FALSE(Journal::parse(c.text, journal, error)) << c.text;
        EXPECT_EQ(error, c.expected) << c.text;
    }
}

// Only a regular file within the bounds is read, so an endless, enormous or waiting file is refused at once.
TEST(JournalTest, FilesBeyondTheBoundsAreRefusedWithTheReason) {
    // The process id keeps test processes running at the same time out of each other's folder.
    std::string folder = ::testing::TempDir() + "journal-bounds-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    // Returns the path so that a file can be made right inside the table of cases. Binary mode
    // keeps line ends and byte counts exactly as given.
    auto write = [&](const std::string& name, const std::string& text) {
        std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a load
    // that did not check the kind of file first could hang the test.
    std::string fifo = folder + "/pipe.journal";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* expected;
    };
    const Case cases[] = {
        {folder, "is a folder, not a journal"},
        {"/dev/zero", "is a character device, not a regular file"},
        {fifo, "is a FIFO, not a regular file"},
        {write("long.journal", "seed 1\n# " + std::string(5000, 'x') + "\n"),
         "line 2 is longer than 4096 bytes"},
        {write("huge.journal",
               [] {
                   std::string comments;
                   // Each line is 4003 bytes with its end, below the 4096 allowed, so only the
                   // total size can be refused. The loop stops at the first line past 67108864
                   // bytes.
                   for (std::string line = "# " + std::string(4000, 'x') + "\n";
                        comments.size() <= (64u << 20);)
                       comments += line;
                   return comments;
               }()),
         "larger than a journal file may be (64 MB)"},
    };
    for (const Case& c : cases) {
        Journal journal;
        std::string error;
        EXPECT_FALSE(Journal::load(c.path, journal, error)) << c.path;
        // The reason may stand anywhere in the message, so other words around it do not matter.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.path << ": " << error;
    }
    // Within the bounds a file reads as its text parses: the last line needs no line end.
    std::string text = "lollyvale-journal 1\nseed 5\r\n# " + std::string(4000, 'x') + "\nat 3 tap 384 200";
    // The same text goes through load and parse. It has a carriage return after the seed, a
    // comment of 4002 bytes just within the line limit, and no newline at the end.
    Journal fromFile, fromText;
    std::string error;
    ASSERT_TRUE(Journal::load(write("good.journal", text), fromFile, error)) << error;
    ASSERT_TRUE(Journal::parse(text, fromText, error)) << error;
    EXPECT_EQ(fromFile.seed, 5u);
    ASSERT_EQ(fromFile.events.size(), 2u);
    EXPECT_EQ(fromFile.events.size(), fromText.events.size());
    // Second 3 is frame 180, and the release of a tap comes one frame after its press.
    EXPECT_EQ(fromFile.events[1].frame, 181u);
    std::filesystem::remove_all(folder);
}
