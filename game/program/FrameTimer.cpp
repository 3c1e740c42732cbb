/*
 * Collects how long each frame took and prints the figures at the end. Every frame's time is kept
 * for the median and the percentile, while a frame over 33 ms also gets a line naming its scene,
 * up to a fixed number of such lines.
 */
#include "game/program/FrameTimer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace game {

long long realtimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void FrameTimer::frameDone(std::chrono::steady_clock::duration took, const eng::Director& director,
                           bool complete, std::optional<std::chrono::steady_clock::duration> ticking) {
    double ms = std::chrono::duration<double, std::milli>(took).count();
    if (ms > 33.0 && slow_.size() < kSlowFramesKept) {
        std::string scene = eng::sceneName(director.getRunningScene());
        if (director.isInTransition())
            scene += ", fading in";
        // The frame is added to frames_ only at the end of this method, hence the + 1: the first
        // frame is number 1.
        std::string line =
            std::to_string(frames_.size() + 1) + " (" + scene + ") " + std::to_string(ms) + " ms";
        if (ticking)
            line += " (ticks " + std::to_string(std::chrono::duration<double, std::milli>(*ticking).count()) +
                    " ms)";
        slow_.emplace_back(ms, line);
    }
    // Zero stands for "not yet taken", so the time is written once and later frames leave it
    // alone.
    if (firstFrameRealtimeNs_ == 0 && complete) // the first frame that shows everything
        firstFrameRealtimeNs_ = realtimeNs();
    frames_.push_back(ms);
}

void FrameTimer::report() const {
    if (frames_.empty())
        return;
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The figures are picked from the sorted times by index: of 200 frames the median is element
    // 100 and the p99 element 198; of 10 frames the p99 is element 9, the longest. Linux gives
    // ru_maxrss in kilobytes, hence the division.
    std::printf(
        "first-frame-realtime-ns %lld\nframes %zu\nframe-median-ms %.3f\nframe-p99-ms %.3f\n"
        "frame-longest-ms %.3f\nframes-over-33ms %zu\npeak-memory-mb %.1f\n",
        firstFrameRealtimeNs_, sorted.size(), sorted[sorted.size() / 2],
        sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)], sorted.back(),
        static_cast<size_t>(std::count_if(sorted.begin(), sorted.end(), [](double t) { return t > 33.0; })),
        usage.ru_maxrss / 1024.0);
    // The longest first.
    std::vector<std::pair<double, std::string>> slow = slow_;
    std::sort(slow.begin(), slow.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < slow.size() && i < kSlowFramesShown; ++i)
        std::printf("slow-frame %s\n", slow[i].second.c_str());
}

} // namespace game
