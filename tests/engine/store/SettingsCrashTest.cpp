// A process killed at any moment while it writes its settings leaves a file that loads, with every key
// from one and the same flush.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace eng;
namespace fs = std::filesystem;

namespace {
constexpr int kKeys = 12;

[[noreturn]] void writeForever(const std::string& folder) {
    SettingsStore store(folder);
    // Resumes one above the last round on disk, so rounds keep growing across the killed children.
    // With no file yet, getInt gives 0 and the first round is 1.
    for (int round = store.getInt("key0") + 1;; ++round) {
        for (int k = 0; k < kKeys; ++k)
            store.setInt("key" + std::to_string(k), round);
        store.setString("name", "round " + std::to_string(round));
        // All twelve keys and the name carry the same round before this call, so a file with two
        // different rounds can only come from a broken write.
        store.flush();
    }
}
} // namespace

TEST(SettingsCrashTest, KilledWritersNeverLeaveABrokenOrMixedFile) {
    fs::path folder = fs::temp_directory_path() / ("settings-crash-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    Random dice(2024);
    int lastRound = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never comes back from writeForever, so the loop and the checks below run in
        // the parent alone.
        if (child == 0)
            writeForever(folder.string());
        ::usleep(500 + dice.next() % 20000);
        ::kill(child, SIGKILL);
        // Waiting for the killed child makes sure that no writer is left when the parent opens the
        // store.
        int status = 0;
        ::waitpid(child, &status, 0);

        std::vector<std::string> complaints;
        auto previous = log::setSink(
            [&](LogLevel, const std::string&, const std::string& m) { complaints.push_back(m); });
        SettingsStore store(folder.string());
        log::setSink(previous);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(complaints.empty()) << "attempt " << attempt << ": " << complaints.front();
        int round = store.getInt("key0");
        // An equal round is fine: the child may die before its first flush is through.
        EXPECT_GE(round, lastRound) << "a flush was lost";
        for (int k = 1; k < kKeys; ++k)
            ASSERT_EQ(store.getInt("key" + std::to_string(k)), round) << "attempt " << attempt;
        // Round 0 means that no flush has landed yet, so there is no name to compare.
        if (round > 0) {
            EXPECT_EQ(store.getString("name"), "round " + std::to_string(round));
        }
        lastRound = round;
    }
    // Without this the test would pass even if every child died before it wrote anything.
    EXPECT_GT(lastRound, 0);
    fs::remove_all(folder);
}
