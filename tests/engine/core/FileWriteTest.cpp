// Writing a file: through a temporary file made fresh beside it and renamed into place, so that a link
// planted at any name in the folder is replaced, never written through, and nothing half-written is
// ever seen under the final name.
#include "engine/core/FileWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace eng {
namespace {

// The tests call the writing code against a real folder and then judge it by what the file system
// shows: contents, type, mode and number of entries. The fixture is built anew for each test, in a
// folder named after the process id, and puts one file holding "kept" there first, so counts start
// at one. Removing the folder at the end takes links away without following them.
struct FileWriteTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("file-write-test-" + std::to_string(::getpid()));
    fs::path target = folder / "someone else's";
    FileWriteTest() {
        fs::create_directories(folder);
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // test starts.
        std::ofstream(target) << "kept";
    }
    ~FileWriteTest() override { fs::remove_all(folder); }
    static std::string textOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t filesIn() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {})); }
};

TEST_F(FileWriteTest, ALinkPlantedAtTheNameIsReplacedAndItsTargetKept) {
    for (const char* planted : {"picture.png", "picture.png.partial", "picture.png.tmp"}) {
        // Clears the regular file that the second pass leaves behind, so the third also starts
        // with no file at the final name.
        fs::remove(folder / "picture.png");
        fs::create_symlink(target, folder / planted);
        EXPECT_EQ(writeWholeFile((folder / "picture.png").string(), "new", 3), "") << planted;
        EXPECT_EQ(textOf(target), "kept") << planted;
        // Asks about the name itself without following a link; reading the text alone would also
        // pass through a link.
        EXPECT_EQ(fs::symlink_status(folder / "picture.png").type(), fs::file_type::regular) << planted;
        EXPECT_EQ(textOf(folder / "picture.png"), "new") << planted;
        fs::remove(folder / planted);
    }
}

TEST_F(FileWriteTest, TheFileHasTheModeOfANewUserFileAndNoTemporaryIsLeft) {
    // The mask belongs to the whole process, so it is set to a known value and put back straight
    // after the write: 0666 without 022 gives 0644.
    mode_t mask = ::umask(022);
    EXPECT_EQ(writeWholeFile((folder / "settings.json").string(), "{}", 2), "");
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat((folder / "settings.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(filesIn(), 2u) << "the target and the new file only";

    // Made, written and dropped before it was committed: the old file stands, no temporary is left.
    {
        FreshFile file((folder / "settings.json").string());
        ASSERT_TRUE(file.ok());
        // The unnamed second file lives until the statement ends, so two temporaries for one
        // target exist together here.
        EXPECT_NE(file.temporaryPath(), FreshFile((folder / "settings.json").string()).temporaryPath())
            << "every temporary name is new";
        EXPECT_TRUE(file.write("{\"a\": 1}"));
    }
    EXPECT_EQ(textOf(folder / "settings.json"), "{}");
    EXPECT_EQ(filesIn(), 2u);
    EXPECT_NE(writeWholeFile((folder / "no folder" / "x").string(), "x", 1), "") << "a failure says why";
}

TEST_F(FileWriteTest, ARunFileIsInPlaceWhenItClosesOrWritesStraightIntoADevice) {
    std::string error;
    {
        RunFile file;
        ASSERT_TRUE(file.open((folder / "run.trace").string(), error)) << error;
        std::fputs("0.000 scene MainScreen\n", file.stream());
        std::fflush(file.stream());
        // The flush has already pushed the line out of the buffer, so a missing file cannot be put
        // down to buffering.
        EXPECT_FALSE(fs::exists(folder / "run.trace")) << "put in place when it closes";
        EXPECT_TRUE(file.close(error)) << error;
    }
    EXPECT_EQ(textOf(folder / "run.trace"), "0.000 scene MainScreen\n");

    RunFile full;
    // This device opens normally but refuses written bytes for lack of space. The short text can
    // wait in the stream's buffer, so the failure may first show at the close, which has to report
    // it.
    ASSERT_TRUE(full.open("/dev/full", error)) << error;
    std::fputs("lost", full.stream());
    EXPECT_FALSE(full.close(error));
    EXPECT_FALSE(error.empty());

    // A plain open for writing waits until a reader comes, so an open that waited would hang the
    // test here.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    RunFile pipe;
    EXPECT_FALSE(pipe.open((folder / "pipe").string(), error)) << "a pipe no one reads is refused at once";
}

} // namespace
} // namespace eng
