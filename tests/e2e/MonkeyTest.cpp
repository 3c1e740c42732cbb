// Random play from launch over many seeds. The default run is short; a longer one is asked for with
// LV_MONKEY_SEEDS (how many), LV_MONKEY_FIRST_SEED and LV_MONKEY_MINUTES (virtual minutes per seed).
// LV_MONKEY_JOURNAL=DIR writes each seed's input as DIR/monkey-<seed>.journal, to replay with
// `lollyvale --headless --kiosk --replay FILE` (kiosk mode: the back key on the title does not end the
// game, as it does not in this test).
#include "Monkey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
uint64_t setting(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}
} // namespace

TEST(MonkeyTest, RandomPlayKeepsEveryInvariant) {
    uint64_t seeds = setting("LV_MONKEY_SEEDS", 10);
    uint64_t first = setting("LV_MONKEY_FIRST_SEED", 1);
    double minutes = static_cast<double>(setting("LV_MONKEY_MINUTES", 5));
    const char* journals = std::getenv("LV_MONKEY_JOURNAL");
    double played = 0, silence = 0;
    for (uint64_t seed = first; seed < first + seeds; ++seed) {
        monkey::Options options;
        options.seed = seed;
        options.seconds = minutes * 60;
        if (journals)
            options.journalPath = std::string(journals) + "/monkey-" + std::to_string(seed) + ".journal";
        monkey::Result result = monkey::play(options);
        played += result.playedSeconds;
        silence = std::max(silence, result.longestSilence);
        ASSERT_TRUE(result.ok)
            << "seed " << seed << " " << result.failure << "\nreplay it with: LV_MONKEY_FIRST_SEED=" << seed
            << " LV_MONKEY_SEEDS=1 LV_MONKEY_JOURNAL=/tmp e2e_tests --gtest_filter=MonkeyTest.*";
    }
    std::printf("monkey: %llu seeds, %.1f virtual hours, longest silence %.1f s\n",
                static_cast<unsigned long long>(seeds), played / 3600, silence);
}
