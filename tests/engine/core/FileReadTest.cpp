// Reading a file from outside: only a regular file (links followed) within its kind's bound, refused at
// once and by name otherwise, never waiting for a writer that does not come.
#include "engine/core/FileRead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace eng {
namespace {

// Gives each test a temporary folder and a helper that writes a file there and returns its path.
// The main test walks a table of cases: each makes its file, link, pipe or folder, hands the path
// to readOutsideFile and compares the result, the error text and the missing flag. A second test
// checks that the size bounds of the listed file kinds stay within a sensible range.
struct FileReadTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("file-read-test-" + std::to_string(::getpid()));
    FileReadTest() { fs::create_directories(folder); }
    ~FileReadTest() override { fs::remove_all(folder); }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }
};

TEST_F(FileReadTest, OnlyARegularFileWithinItsBoundIsRead) {
    // Exactly as long as a particle file may be, so the same text serves the last size accepted
    // and, with one letter more, the first size refused.
    const std::string limit(largestFile(FileKind::Particles), 'p');
    struct Case {
        const char* what;
        // A function, so that each file is made only when its turn comes in the loop.
        std::function<std::string()> make;
        const char* said; // "" when it is read
        bool missing = false;
    };
    const Case cases[] = {
        {"a file at its bound", [&] { return write("at.plist", limit); }, ""},
        {"a link to a file",
         [&] {
             fs::create_symlink(write("real.plist", "<plist/>"), folder / "link.plist");
             return (folder / "link.plist").string();
         },
         ""},
        {"an empty file", [&] { return write("empty.plist", ""); }, ""},
        {"one byte past its bound", [&] { return write("over.plist", limit + "p"); },
         "is larger than a particle file may be (1 MB); not read"},
        {"a FIFO",
         [&] {
             // Nobody opens the other end, so a reader that simply opened the pipe would wait here
             // for ever.
             EXPECT_EQ(::mkfifo((folder / "fifo.plist").c_str(), 0600), 0);
             return (folder / "fifo.plist").string();
         },
         "is a FIFO, not a regular file; not read"},
        {"a link to an endless device",
         [&] {
             // A device like this reports no size of its own, so a check of the size alone would
             // let it through and the read would never end.
             fs::create_symlink("/dev/zero", folder / "zero.plist");
             return (folder / "zero.plist").string();
         },
         "is a character device, not a regular file; not read"},
        {"a folder",
         [&] {
             fs::create_directory(folder / "dir.plist");
             return (folder / "dir.plist").string();
         },
         "is a folder, not a regular file; not read"},
        {"nothing there", [&] { return (folder / "none.plist").string(); }, "is missing", true},
        {"a dangling link",
         [&] {
             // Links are followed, so one whose target is gone counts as missing, just like a path
             // with nothing there.
             fs::create_symlink(folder / "gone", folder / "dangling.plist");
             return (folder / "dangling.plist").string();
         },
         "is missing", true},
    };
    for (const Case& c : cases) {
        // The buffer starts out filled, so the check below can tell that a refused read empties
        // it.
        std::string path = c.make(), bytes = "left over", error;
        // Starts as the opposite of what is expected, so the call has to set the flag in every
        // case, including a successful read.
        bool missing = !c.missing;
        bool read = readOutsideFile(path, FileKind::Particles, bytes, error, &missing);
        EXPECT_EQ(read, *c.said == '\0') << c.what << ": " << error;
        EXPECT_EQ(missing, c.missing) << c.what;
        if (read)
            continue;
        EXPECT_EQ(error, path + " " + c.said) << c.what;
        EXPECT_TRUE(bytes.empty()) << c.what;
    }
    // The file from the first case is still in the folder. It is read again without the missing
    // flag, which is optional, to see that every byte up to the bound arrives.
    std::string bytes, error;
    ASSERT_TRUE(readOutsideFile((folder / "at.plist").string(), FileKind::Particles, bytes, error));
    EXPECT_EQ(bytes.size(), limit.size());
}

// Every kind has a bound, above any file of its kind the game ships and below what would hurt.
TEST(FileBoundsTest, EveryKindHasABoundAndAName) {
    // The kinds are listed by hand, so a new one is checked only once it is added here. The range
    // runs from 64 KB to 64 MB.
    for (FileKind kind : {FileKind::Picture, FileKind::Sound, FileKind::Music, FileKind::Particles,
                          FileKind::Skeleton, FileKind::Atlas, FileKind::Settings, FileKind::Configuration,
                          FileKind::Journal, FileKind::Font, FileKind::Catalogue}) {
        EXPECT_GE(largestFile(kind), 64u * 1024) << fileKindName(kind);
        EXPECT_LE(largestFile(kind), 64u << 20) << fileKindName(kind);
        EXPECT_NE(*fileKindName(kind), '\0');
    }
}

} // namespace
} // namespace eng
