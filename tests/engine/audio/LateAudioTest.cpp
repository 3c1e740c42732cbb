// The sound device opened late: every call reaches the device opened once, whether it comes before
// the opening was started (it opens there and then) or while the opening runs on its thread.
#include "engine/audio/LateAudio.h"
#include "engine/audio/RecordingAudio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace eng {
namespace {

struct CountingOpener {
    std::atomic<int> opened{0};
    RecordingAudio* device = nullptr;
    LateAudio::Opener opener(std::chrono::milliseconds takes) {
        return [this, takes] {
            std::this_thread::sleep_for(takes);
            ++opened;
            auto audio = std::make_unique<RecordingAudio>();
            device = audio.get();
            return std::unique_ptr<Audio>(std::move(audio));
        };
    }
};

TEST(LateAudio, CallsReachTheDeviceOpenedOnceWhenEverTheyCome) {
    for (bool started : {false, true}) {
        CountingOpener counter;
        LateAudio audio(counter.opener(std::chrono::milliseconds(started ? 30 : 0)));
        EXPECT_FALSE(audio.isOpen());
        if (started) {
            audio.startOpening();
            audio.startOpening(); // once only
        }
        audio.setEffectsVolume(0.5f); // waits for the opening under way, or opens now
        int id = audio.playEffect("pop.wav", false, 1.0f, 0.0f, 1.0f);
        audio.playBackgroundMusic("tune.mp3", true);
        audio.startOpening(); // already open: nothing happens
        EXPECT_TRUE(audio.isOpen());
        EXPECT_EQ(counter.opened.load(), 1) << "started " << started;
        ASSERT_NE(counter.device, nullptr);
        EXPECT_FLOAT_EQ(counter.device->getEffectsVolume(), 0.5f);
        EXPECT_EQ(counter.device->effectsPlayed(), std::vector<std::string>{"pop.wav"});
        EXPECT_GT(id, 0);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    }
}

TEST(LateAudio, ADeviceThatCannotOpenLeavesTheGameSilentNotBroken) {
    LateAudio audio([] { return std::unique_ptr<Audio>(); });
    audio.startOpening();
    EXPECT_GT(audio.playEffect("pop.wav", false, 1.0f, 0.0f, 1.0f), 0);
    audio.setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
}

} // namespace
} // namespace eng
