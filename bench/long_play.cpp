// Memory over long play: the random player at the game headless for two hours of game time, with the
// default pack. The counters are the process's peak memory after 30 and after 120 minutes of play (and
// the memory still held at the end), in MB; the game aims at 100 MB at most. The second benchmark also
// draws every tenth frame (the software renderer into the headless surface), which holds the pictures
// on screen as drawn copies. The window's figures come from bench/long_play_window.sh.
#include "engine/app/HeadlessDriver.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/program/RandomPlayer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>

namespace {

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double residentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void playFor(eng::HeadlessDriver& driver, game::RandomPlayer& monkey, double minutes, bool drawFrames) {
    int frames = eng::HeadlessDriver::framesFor(minutes * 60);
    for (int f = 0; f < frames; ++f) {
        monkey.act();
        driver.step();
        if (drawFrames && f % 10 == 0)
            driver.readFrame();
    }
}

void longPlay(benchmark::State& state, bool drawFrames) {
    mallopt(M_ARENA_MAX, 1); // as the program does
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    for (auto _ : state) {
        game::resetGameStateToProcessStart();
        eng::HeadlessOptions options;
        options.assetDir = LV_ASSET_DIR;
        options.seed = static_cast<uint64_t>(state.range(0));
        eng::HeadlessDriver driver(options);
        driver.sounds().setKeepsLog(false);
        game::AppDelegate app([] { return game::scenes::splash(); });
        driver.launch(app);
        game::RandomPlayer monkey(driver, static_cast<uint64_t>(state.range(0)));
        playFor(driver, monkey, 30, drawFrames);
        state.counters["peak_mb_30min"] = peakMb();
        playFor(driver, monkey, 90, drawFrames);
        state.counters["peak_mb_120min"] = peakMb();
        state.counters["resident_mb_end"] = residentMb();
    }
}

void BM_LongMonkeyPlayHeadless(benchmark::State& state) {
    longPlay(state, false);
}
void BM_LongMonkeyPlayWithFrames(benchmark::State& state) {
    longPlay(state, true);
}

} // namespace

BENCHMARK(BM_LongMonkeyPlayHeadless)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_LongMonkeyPlayWithFrames)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
