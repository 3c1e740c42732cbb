// The settings store: round trips, defaults, damaged files and a crash between write and rename.
#include "engine/store/SettingsStore.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using namespace eng;
namespace fs = std::filesystem;

namespace {
// Gives each test its own folder, named after the process and the test so that parallel runs don't
// share one, and collects the log lines so that a test can count them. The folder is removed but
// not created here: the store has to cope with a missing one.
struct StoreTest : ::testing::Test {
    fs::path folder;
    std::vector<std::string> lines;
    log::Sink previous;

    StoreTest() {
        folder =
            fs::temp_directory_path() / ("store-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        // The sink holds this fixture's address, so the destructor has to put the previous sink
        // back before the fixture goes.
        previous =
            log::setSink([this](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
    }
    ~StoreTest() override {
        log::setSink(previous);
        // One test takes the write permission away, and the folder's contents could not be removed
        // without it. The error code keeps a missing folder from throwing out of the destructor.
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }
    void writeFile(const std::string& text) {
        fs::create_directories(folder);
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before a store opens it.
        std::ofstream(folder / "settings.json", std::ios::binary) << text;
    }
};
} // namespace

TEST_F(StoreTest, UnknownKeysReadDefaultsAndValuesSurviveARestart) {
    {
        SettingsStore store(folder.string());
        EXPECT_FALSE(store.getBool("x"));
        EXPECT_EQ(store.getInt("x"), 0);
        EXPECT_EQ(store.getFloat("x"), 0.0f);
        EXPECT_EQ(store.getString("x"), "");
        store.setBool("b", true);
        store.setInt("i", 1003);
        store.setFloat("f", 0.75f);
        store.setString("1000", "Cat.atlas");
        // The value is not valid UTF-8. Only the presence of the key is checked after the restart,
        // not the bytes that come back.
        store.setString("odd key \"with\" quotes", "\xff\xfe");
        ASSERT_TRUE(store.flush());
    }
    // A second store on the same folder stands for the restarted process: it knows only what the
    // flush put on disk.
    SettingsStore again(folder.string());
    EXPECT_TRUE(again.getBool("b"));
    EXPECT_EQ(again.getInt("i"), 1003);
    EXPECT_FLOAT_EQ(again.getFloat("f"), 0.75f);
    EXPECT_EQ(again.getString("1000"), "Cat.atlas");
    EXPECT_TRUE(again.has("odd key \"with\" quotes"));
    EXPECT_EQ(again.getInt("1000"), 0); // a string does not read as a number
}

TEST_F(StoreTest, DamagedFilesGiveDefaultsAndAreKeptAside) {
    // The cases are an empty file, a cut-off object, binary bytes and valid JSON that is not an
    // object. The third needs its length of 9 spelled out, because it starts with a zero byte that
    // would otherwise end the string at once.
    for (const std::string& text : {std::string(""), std::string("{\"a\": 1"),
                                    std::string("\x00\x01garbage", 9), std::string("[1,2,3]")}) {
        // Clears the .damaged file of the round before, which would otherwise satisfy the check
        // below.
        fs::remove_all(folder);
        writeFile(text);
        lines.clear();
        SettingsStore store(folder.string());
        EXPECT_EQ(store.getInt("a"), 0);
        EXPECT_TRUE(fs::exists(folder / "settings.json.damaged")) << "kept aside";
        EXPECT_EQ(lines.size(), 1u);
        store.setInt("a", 2);
        // The damaged file must not block later writes: the new value has to reach the disk, where
        // a second store reads it back.
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(SettingsStore(folder.string()).getInt("a"), 2);
    }
}

TEST_F(StoreTest, FilesBeyondAnyTheGameWritesAreKeptAsideUnread) {
    // make puts the odd settings.json in place, said is the text that the single log line has to
    // contain, and what names the case in failures.
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* said;
    };
    // The large file is valid JSON with a set to 7, and its padding alone is 1048577 bytes, one
    // more than 1 MB. Reading 0 for a therefore shows that the contents were not used, and the
    // same goes for the private file.
    const Case cases[] = {
        {"a valid file above 1 MB",
         [this] { writeFile("{\"a\": 7, \"pad\": \"" + std::string((1 << 20) + 1, 'x') + "\"}"); },
         "is larger than 1 MB"},
        {"a link to an endless device",
         [this] {
             fs::create_directories(folder);
             fs::create_symlink("/dev/zero", folder / "settings.json");
         },
         "is a link"},
        {"a link to someone's private file, which must be neither read nor written",
         [this] {
             fs::create_directories(folder);
             std::ofstream(folder / "private.json") << "{\"a\": 7}";
             fs::permissions(folder / "private.json", fs::perms::owner_read | fs::perms::owner_write);
             fs::create_symlink(folder / "private.json", folder / "settings.json");
         },
         "is a link"},
        {"a FIFO, which would wait for a writer for ever",
         [this] {
             fs::create_directories(folder);
             // An ASSERT inside the lambda leaves only the lambda; the loop below would still go
             // on with the case.
             ASSERT_EQ(::mkfifo((folder / "settings.json").c_str(), 0600), 0);
         },
         "is not a plain file"},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        c.make();
        lines.clear();
        SettingsStore store(folder.string());
        EXPECT_EQ(store.getInt("a"), 0) << c.what;
        // symlink_status looks at the link itself. Following it would test the target instead of
        // what was moved aside.
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "settings.json.damaged"))) << c.what;
        // Has to stop the test on a wrong count, since lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
        store.setInt("a", 2);
        EXPECT_TRUE(store.flush()) << c.what;
        EXPECT_EQ(SettingsStore(folder.string()).getInt("a"), 2) << c.what;
        EXPECT_EQ(fs::status(folder / "settings.json").type(), fs::file_type::regular) << c.what;
        // Only the private-link case creates this file. The store has just written a as 2, so an
        // unchanged 7 shows that the write did not go through the link.
        if (fs::exists(folder / "private.json")) {
            std::ifstream in(folder / "private.json");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"a\": 7}") << c.what;
        }
    }
}

// A file system that takes no more (a full disk; here a limit on file sizes) is named once, however
// often the game flushes, and the values stay in memory.
TEST_F(StoreTest, AWriteThatFailsIsSaidOnce) {
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the store can report.
    auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = before;
    // Eight bytes cannot hold even the ten letters of the key SpineIndex, so every flush fails.
    // Only the soft limit is lowered, which lets the process raise it again afterwards.
    tiny.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The limit holds for the whole process, so the results are collected here and compared after
    // it is lifted.
    std::vector<bool> flushed;
    {
        SettingsStore store(folder.string());
        for (int i = 1; i <= 3; ++i) {
            store.setInt("SpineIndex", i);
            flushed.push_back(store.flush());
        }
        EXPECT_EQ(store.getInt("SpineIndex"), 3);
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_EQ(flushed, (std::vector<bool>{false, false, false}));
    // Three failed flushes leave one line, which names the temporary file, and no half-written
    // temporary file stays behind.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find((folder / "settings.json.tmp").string()), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(folder / "settings.json.tmp"));
}

TEST_F(StoreTest, CrashBetweenWriteAndRenameLeavesTheOldFile) {
    {
        SettingsStore store(folder.string());
        store.setInt("SpineIndex", 1);
        ASSERT_TRUE(store.flush());
        store.setInt("SpineIndex", 2);
        // Does only the first half of a flush. The store is destroyed right after, and that must
        // not complete the rename, or the next store would read 2 instead of 1.
        ASSERT_TRUE(store.writeTemporary()); // ...and the process dies here
    }
    EXPECT_EQ(SettingsStore(folder.string()).getInt("SpineIndex"), 1);
    // A leftover temporary file does not stop the next flush.
    SettingsStore store(folder.string());
    store.setInt("SpineIndex", 3);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(folder.string()).getInt("SpineIndex"), 3);
}

TEST_F(StoreTest, UnwritableFolderKeepsValuesInMemoryAndSaysSo) {
    // Permission bits don't stop root, so the flush would succeed and the checks would fail.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root can write anywhere";
    fs::create_directories(folder);
    // Read and execute let the store look into the folder, but no file can be created there. The
    // fixture's destructor gives the permissions back.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    SettingsStore store(folder.string());
    store.setInt("a", 5);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getInt("a"), 5);
    EXPECT_FALSE(lines.empty());
}

TEST_F(StoreTest, FolderThatIsAFileFailsCleanly) {
    fs::create_directories(folder);
    std::ofstream(folder / "blocker") << "x";
    // The parent of this folder is a plain file, so the folder can't be created. Opening the store
    // and the failed flush together may log one line.
    SettingsStore store((folder / "blocker" / "deeper").string());
    store.setBool("k", true);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.getBool("k"));
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(StoreTest, BackgroundWritesLandWholeAndTheNewestWins) {
    {
        SettingsStore store(folder.string(), SettingsStore::Writes::Background);
        for (int i = 1; i <= 200; ++i) {
            store.setInt("SpineIndex", i);
            store.setString("1000", "atlas " + std::to_string(i));
            EXPECT_TRUE(store.flush());
        }
        // In background mode a flush may return before its write is on disk, so the file is read
        // only after this wait.
        store.waitForWrites();
        EXPECT_EQ(SettingsStore(folder.string()).getInt("SpineIndex"), 200);
        store.setInt("SpineIndex", 201);
        // The end of the scope destroys the store with this write possibly still pending. The
        // destructor must see it through, or the next store would read 200.
        store.flush(); // not waited for: the store finishes it as it goes
    }
    SettingsStore again(folder.string());
    EXPECT_EQ(again.getInt("SpineIndex"), 201);
    // Round 201 set only SpineIndex, so the string still has its value from round 200 in the
    // newest file.
    EXPECT_EQ(again.getString("1000"), "atlas 200");
}

TEST_F(StoreTest, AFlushOfUnchangedValuesWritesNothing) {
    SettingsStore store(folder.string());
    store.setInt("a", 1);
    ASSERT_TRUE(store.flush());
    // Removing the file makes a write visible: if the next flush wrote anything, the file would be
    // back.
    fs::remove(folder / "settings.json");
    store.setInt("a", 1);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(folder / "settings.json")) << "the same values are not written again";
    store.setInt("a", 2);
    // One changed value is enough to bring the whole file back.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(folder.string()).getInt("a"), 2);
}

// The base-directory rules: a relative XDG_DATA_HOME is ignored (it would put the settings wherever the
// game was started), and so is an empty one.
TEST(StoreFolderTest, TheDefaultFolderIgnoresARelativeOrEmptyBase) {
    struct Case {
        const char* xdg;
        std::string folder;
    };
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string fromHome = std::string(home) + "/.local/share/lollyvale";
    // Only the absolute path is used as the base. The two relative ones and the empty one fall
    // back to the folder under HOME.
    const Case cases[] = {
        {"/srv/data", "/srv/data/lollyvale"}, {"data", fromHome}, {"./data", fromHome}, {"", fromHome}};
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copies the text because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer is only compared with null, to tell an unset variable from an empty one.
    std::string saved = before ? before : "";
    for (const Case& c : cases) {
        ::setenv("XDG_DATA_HOME", c.xdg, 1);
        EXPECT_EQ(SettingsStore::defaultFolder("lollyvale"), c.folder) << "'" << c.xdg << "'";
    }
    if (before)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
