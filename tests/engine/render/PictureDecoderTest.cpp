// Pictures from outside bytes: inputs the fuzzer found (a chunk that runs past the end of a cut-off
// file hung the system's decoder; bytes that looked like another format reached its decoder and
// leaked) give an unreadable picture at once, and a good picture decodes on the decoder's threads.
#include "engine/render/PictureDecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace eng;

namespace {
std::string fixture(const char* name) {
    return std::string(LV_SOURCE_DIR) + "/tests/engine/render/fixtures/" + name;
}
} // namespace

TEST(PictureDecoderTest, FoundBadInputsAreUnreadableAndQuick) {
    for (const char* name : {"cut-off-chunk.png", "svg-looking-bytes.png", "no-such-file.png"}) {
        auto start = std::chrono::steady_clock::now();
        auto picture = decodePicture(fixture(name));
        EXPECT_TRUE(picture->rgba.empty()) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << name;
    }
    int w = 0, h = 0;
    EXPECT_TRUE(readPngSize(fixture("cut-off-chunk.png"), w, h)); // its header alone is fine
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 16);
}

TEST(PictureDecoderTest, GoodPicturesDecodeOnTheThreads) {
    std::string good = std::string(LV_SOURCE_DIR) + "/data/../docs/lollyvale.png";
    PictureDecoder decoder(2);
    PendingPicture a = decoder.decode(good), b = decoder.decode(fixture("cut-off-chunk.png"));
    ASSERT_GT(a.get()->width, 0);
    EXPECT_EQ(a.get()->rgba.size(), static_cast<size_t>(a.get()->width) * a.get()->height * 4);
    EXPECT_TRUE(b.get()->rgba.empty());
}

// Without threads (the browser) nothing decodes until the loop asks for it or the pixels are needed;
// the loop's calls take the pictures in the order they were asked for, and end when none waits.
TEST(PictureDecoderTest, WithoutThreadsPicturesWaitForTheLoopOrTheirFirstUse) {
    std::string good = std::string(LV_SOURCE_DIR) + "/data/../docs/lollyvale.png";
    PictureDecoder decoder(0);
    PendingPicture first = decoder.decode(good), second = decoder.decode(fixture("cut-off-chunk.png"));
    PendingPicture third = decoder.decode(good);
    EXPECT_NE(first.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(third.get()->width > 0); // needed at once: decoded there and then
    ASSERT_TRUE(decoder.decodeNext());
    EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_NE(second.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(decoder.decodeNext());
    EXPECT_TRUE(second.get()->rgba.empty());
    EXPECT_TRUE(decoder.decodeNext()); // the one already decoded by its use costs nothing more
    EXPECT_FALSE(decoder.decodeNext());
    EXPECT_EQ(decoder.decodesAsked(), 3u);
}
