// Textures from pixels and files, re-uploads, the cache, placeholders, render textures and PNG files.
#include "RenderFixture.h"

#include "engine/render/RenderTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace eng::test {
namespace {

std::vector<uint8_t> randomPixels(Random& random, int width, int height, bool opaque) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height) * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(random.next());
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on. Without this pass it is as
    // random as the colours.
    if (opaque)
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
    return pixels;
}

std::vector<uint8_t> contentOf(const Texture& texture) {
    const uint8_t* p = texture.pixels();
    // This is a copy, so it keeps the old bytes when the texture is uploaded to or released later.
    // The length assumes rows without padding, four bytes a pixel: 3 × 2 pixels give 24 bytes. The
    // texture must be holding its pixels at the time.
    return {p, p + static_cast<size_t>(texture.getPixelsWide() * texture.getPixelsHigh()) * 4};
}

TEST(TextureTest, PixelsAreCopiedAndSizeMustBePositive) {
    HeadlessDriver driver;
    // A width of zero or a negative height gives back null instead of an empty texture.
    EXPECT_EQ(Texture::createFromPixels(nullptr, 0, 4), nullptr);
    EXPECT_EQ(Texture::createFromPixels(nullptr, 4, -1), nullptr);
    std::vector<uint8_t> pixels = randomPixels(driver.random(), 3, 2, false);
    auto texture = Texture::createFromPixels(pixels.data(), 3, 2);
    ASSERT_NE(texture, nullptr);
    // Flipping all bits of the caller's first byte makes it differ for certain from what was
    // passed in. If the texture merely pointed at the caller's buffer, the two would still be
    // equal.
    pixels[0] ^= 0xff;
    EXPECT_NE(contentOf(*texture)[0], pixels[0]);
    EXPECT_EQ(texture->getContentSize(), Size(3, 2));
}

TEST(TextureTest, UploadRowsChecksItsRange) {
    HeadlessDriver driver;
    // Null pixels with a valid size are allowed and give a texture of zeros, which is what the
    // untouched rows are checked against below.
    auto texture = Texture::createFromPixels(nullptr, 4, 4);
    std::vector<uint8_t> full = randomPixels(driver.random(), 4, 4, true);
    EXPECT_FALSE(texture->uploadRows(full.data(), -1, 2));
    // Row 3 exists, but 3 + 2 = 5 goes past the height of 4. The start and the end of the range
    // both have to fit.
    EXPECT_FALSE(texture->uploadRows(full.data(), 3, 2));
    EXPECT_FALSE(texture->uploadRows(nullptr, 0, 1));
    // The pointer is to the whole picture, not to the first row being sent: rows 1 and 2 are taken
    // from their own places in the buffer.
    EXPECT_TRUE(texture->uploadRows(full.data(), 1, 2));
    std::vector<uint8_t> content = contentOf(*texture);
    EXPECT_EQ(content[0], 0);                 // row 0 untouched
    // A row is 4 × 4 = 16 bytes, so 16 + 5 is the green of the second pixel in row 1.
    EXPECT_EQ(content[16 + 5], full[16 + 5]); // row 1 taken
    // Byte 51 is the alpha of the first pixel in row 3. The source is opaque and has 255 there, so
    // a zero proves that the row was not copied.
    EXPECT_EQ(content[3 * 16 + 3], 0);        // row 3 untouched
    EXPECT_TRUE(texture->upload(full.data()));
    EXPECT_EQ(contentOf(*texture), full);
}

TEST_F(RenderTest, UploadedPixelsShowInTheNextFrame) {
    auto texture = solidTexture(10, 10, kRed);
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    // The texture is drawn once before the upload, so the new rows must replace a picture that has
    // already been on screen.
    draw();
    EXPECT_TRUE(near(at(100, 100), kRed));

    std::vector<uint8_t> green = contentOf(*solidTexture(10, 10, kGreen));
    ASSERT_TRUE(texture->uploadRows(green.data(), 0, 5)); // the top half of the picture
    draw();
    // The sprite covers 95 to 105. Rows 0 to 4 are its upper half, from 100 to 105, so 102 is
    // green and 97 keeps the old red.
    EXPECT_TRUE(near(at(100, 102), kGreen));
    EXPECT_TRUE(near(at(100, 97), kRed));
}

TEST_F(RenderTest, MissingPictureShowsPlaceholderAndLogsOncePerName) {
    LogCapture log;
    auto first = Sprite::create("Nowhere.png");
    auto second = Sprite::create("Nowhere.png");
    auto absolute = Sprite::create(driver.dataDir() + "/gone.png");
    // The sprite is not kept; this call is here to ask for the missing path a second time, which
    // must not add a log line.
    Sprite::create(driver.dataDir() + "/gone.png");
    EXPECT_EQ(log.count("Nowhere.png"), 1);
    EXPECT_EQ(log.count("gone.png"), 1);
    for (const auto& sprite : {first, second, absolute}) {
        ASSERT_NE(sprite->getTexture(), nullptr);
        EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
        EXPECT_EQ(sprite->getContentSize(), Size(Texture::kPlaceholderSize, Texture::kPlaceholderSize));
    }
    // The sprite keeps the name it was asked for, although a placeholder stands in for the
    // picture.
    EXPECT_EQ(first->getFileName(), "Nowhere.png");
    first->setPosition(200, 200);
    scene->addChild(first);
    draw();
    EXPECT_TRUE(near(at(200 - 28, 200 + 28), {255, 0, 255, 255})); // a magenta square of the checkers
}

TEST_F(RenderTest, UnreadablePictureIsAPlaceholderToo) {
    LogCapture log;
    std::string path = driver.dataDir() + "/broken.png";
    // The file exists and begins like a PNG but cannot be decoded. Being there is not enough: it
    // must end as a placeholder with one log line, just as a missing file does.
    std::ofstream(path) << "\x89PNG\r\n not really";
    auto sprite = Sprite::create(path);
    EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
    EXPECT_EQ(log.count("broken.png"), 1);
}

// A picture beyond the largest the game draws is never decoded: the small checkered box stands for it
// and one line names it, whether its pixels are really there or only its header claims them.
TEST(TextureTest, PicturesBeyondTheBoundAreASmallPlaceholderWithoutDecoding) {
    // The process id in the name keeps runs that happen at the same time out of each other's
    // folders.
    std::filesystem::path pack =
        std::filesystem::temp_directory_path() / ("bound-pack-" + std::to_string(::getpid()));
    std::filesystem::create_directories(pack / "images");
    auto path = [&](const char* name) { return (pack / "images" / name).string(); };
    {
        // This driver ends with the block, before the one that reads from the new pack is made.
        HeadlessDriver writer;
        // The picture is 5000 wide but only 2 high, a mere 40000 bytes. One side over 4096 is
        // enough to refuse it, however small the whole is.
        std::vector<uint8_t> wide(5000 * 2 * 4, 200);
        ASSERT_TRUE(savePng(path("Wide.png"), wide.data(), 5000, 2));
        // The surface uses the memory of the vector and does not copy it, so the vector has to
        // live until the surface is freed. A row is 5000 × 4 bytes long.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(wide.data(), 5000, 2, 32, 5000 * 4, SDL_PIXELFORMAT_RGBA32);
        ASSERT_EQ(IMG_SaveJPG(surface, path("Wide.jpg").c_str(), 90), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }
    // The header of an 8192 × 8192 picture, an empty data chunk and the end: 57 bytes.
    const unsigned char claims[] = {
        0x89, 'P', 'N', 'G',  '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,  'I', 'H', 'D', 'R',  0,    0,    0x20,
        0,    0,   0,   0x20, 0,    8,    6,    0,    0, 0, 0, 0,   0,   0,   0,   0,    0,    0,    'I',
        'D',  'A', 'T', 0,    0,    0,    0,    0,    0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before anything reads it.
    std::ofstream(path("Claims.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(claims), sizeof claims);

    HeadlessOptions options;
    options.assetDir = pack.string();
    HeadlessDriver driver(options);
    for (const char* name : {"Wide.png", "Wide.jpg", "Claims.png"}) {
        // The same file is reached by bare name through the pack and by its full path, and the
        // bound must hold on both ways.
        for (bool byPath : {false, true}) {
            // A new capture for each pass, so the count of one applies to this request alone.
            LogCapture log;
            auto sprite = Sprite::create(byPath ? path(name) : std::string(name));
            ASSERT_NE(sprite->getTexture(), nullptr) << name;
            EXPECT_TRUE(sprite->getTexture()->isPlaceholder()) << name << " by path " << byPath;
            EXPECT_EQ(sprite->getTexture()->getPixelsWide(), Texture::kPlaceholderSize) << name;
            EXPECT_EQ(log.count("larger than the 4096x4096"), 1) << name << " by path " << byPath;
        }
    }
    std::filesystem::remove_all(pack);
}

TEST_F(RenderTest, PngSavedAndLoadedAgainHasTheSamePixels) {
    for (bool opaque : {true, false}) {
        // With random alpha some pixels are nearly or wholly transparent, and their colours must
        // come back unchanged too. Multiplying by alpha on the way would lose them.
        std::vector<uint8_t> pixels = randomPixels(driver.random(), 37, 21, opaque);
        std::string path = driver.dataDir() + "/round.png";
        ASSERT_TRUE(savePng(path, pixels.data(), 37, 21));
        auto loaded = Texture::createFromFile(path);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->getContentSize(), Size(37, 21));
        EXPECT_EQ(contentOf(*loaded), pixels) << "opaque " << opaque;
    }
}

TEST_F(RenderTest, SavePngReportsFailureAndLeavesNoTemporaryFile) {
    std::vector<uint8_t> pixels(16, 255);
    // Three separate reasons to fail: a folder that does not exist, no pixels, and a width of
    // zero. Each must be reported by the return value.
    EXPECT_FALSE(savePng(driver.dataDir() + "/no/such/folder/x.png", pixels.data(), 2, 2));
    EXPECT_FALSE(savePng(driver.dataDir() + "/x.png", nullptr, 2, 2));
    EXPECT_FALSE(savePng(driver.dataDir() + "/x.png", pixels.data(), 0, 2));
    EXPECT_FALSE(std::ifstream(driver.dataDir() + "/x.png.partial").good());
}

// A disk that takes only part of the picture (here a limit on file sizes, as a full disk would):
// the save fails, says so by name, and the picture saved before stays whole.
TEST_F(RenderTest, SavePngSeesAWriteThatFailsAtTheEnd) {
    std::string path = driver.dataDir() + "/Phase8_Candy.png";
    std::vector<uint8_t> before(8 * 8 * 4, 255), after(8 * 8 * 4, 0);
    ASSERT_TRUE(savePng(path, before.data(), 8, 8));
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. While it is
    // ignored the write returns an error instead, and that is the failure savePng has to notice.
    auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Even the smallest PNG takes 57 bytes, so 40 cannot hold one. Only the soft limit is lowered;
    // the hard one stays, which lets the process raise it again afterwards.
    tiny.rlim_cur = 40;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    LogCapture log;
    bool saved2 = savePng(path, after.data(), 8, 8);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the signal handler are put back before the checks, so a failed check cannot
    // leave them in force for later tests.
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(saved2);
    EXPECT_EQ(log.count("cannot write the picture " + path), 1);
    EXPECT_FALSE(std::ifstream(path + ".partial").good());
    auto loaded = Texture::createFromFile(path);
    ASSERT_NE(loaded, nullptr);
    // The new picture was all zeros and the old one all 255, so a file that was partly overwritten
    // would show.
    EXPECT_EQ(contentOf(*loaded), before);
}

TEST_F(RenderTest, AbsolutePathIsReadAfreshAfterTheFileChanged) {
    std::string path = driver.dataDir() + "/Phase8_Candy.png";
    std::vector<uint8_t> red = contentOf(*solidTexture(8, 8, kRed));
    std::vector<uint8_t> blue = contentOf(*solidTexture(6, 4, kBlue));
    ASSERT_TRUE(savePng(path, red.data(), 8, 8));
    auto before = Sprite::create(path);
    EXPECT_EQ(Sprite::create(path)->getTexture(), before->getTexture()); // unchanged: not read again
    // The second picture has another size as well as another colour, so content and measurements
    // must both be taken afresh.
    ASSERT_TRUE(savePng(path, blue.data(), 6, 4));
    auto after = Sprite::create(path);
    // The changed file gives a new texture. The sprite made earlier keeps its own, still with the
    // red pixels.
    EXPECT_EQ(contentOf(*before->getTexture()), red);
    EXPECT_EQ(contentOf(*after->getTexture()), blue);
    EXPECT_EQ(after->getContentSize(), Size(6, 4));
}

TEST(TextureCacheTest, BareNamesAreLoadedOnceFromThePack) {
    std::string pack = (std::filesystem::temp_directory_path() / "lv-pack-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pack.data()), nullptr);
    std::filesystem::create_directories(pack + "/images");
    {
        HeadlessDriver writer; // savePng needs no engine, but the pixels come from a texture
        std::vector<uint8_t> red = contentOf(*solidTexture(4, 4, kRed));
        ASSERT_TRUE(savePng(pack + "/images/Dot.png", red.data(), 4, 4));
    }
    HeadlessOptions options;
    options.assetDir = pack;
    {
        // The sprites and the driver go at the end of this block, before the pack is deleted from
        // the disk.
        HeadlessDriver driver(options);
        auto a = Sprite::create("Dot.png"), b = Sprite::create("Dot.png");
        EXPECT_FALSE(a->getTexture()->isPlaceholder());
        // Both sprites share one texture object, and the cache holds a single entry for the name.
        EXPECT_EQ(a->getTexture(), b->getTexture());
        EXPECT_EQ(Graphics::get().textures().size(), 1u);
    }
    std::filesystem::remove_all(pack);
}

TEST_F(RenderTest, RenderTextureReadsBackWhatWasDrawnTopRowFirst) {
    auto target = RenderTexture::create(32, 16);
    target->clear({0, 0, 1, 1});
    auto top = solidSprite(32, 4, kRed);
    top->setAnchorPoint({0, 0});
    // The strip is 4 high and starts at 12, so it fills the top of the 16 rows, 12 to 16 counted
    // from below.
    top->setPosition(0, 12);
    target->begin();
    target->visit(*top);
    target->end();
    std::vector<uint8_t> pixels = target->readPixels();
    ASSERT_EQ(pixels.size(), 32u * 16 * 4);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &pixels[static_cast<size_t>(y * 32 + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    // Rows are read from the top, so the strip is in rows 0 to 3 and the blue of the clear begins
    // at row 4. A picture read bottom row first would have them the other way round.
    EXPECT_TRUE(near(pixel(0, 0), kRed));
    EXPECT_TRUE(near(pixel(31, 3), kRed));
    EXPECT_TRUE(near(pixel(0, 4), kBlue));
    EXPECT_TRUE(near(pixel(31, 15), kBlue));

    // Its texture shows the same content on screen.
    auto shown = Sprite::createWithTexture(target->toTexture());
    shown->setAnchorPoint({0, 0});
    shown->setPosition(100, 100);
    scene->addChild(shown);
    draw();
    // The target's corner is at (100, 100), so 114 is 14 up, inside the strip, and 101 is near the
    // bottom. The picture must not be turned over on its way to the screen.
    EXPECT_TRUE(near(at(101, 114), kRed));
    EXPECT_TRUE(near(at(101, 101), kBlue));
}

TEST_F(RenderTest, RenderTextureSavesIntoTheWritableFolderOnly) {
    LogCapture log;
    auto target = RenderTexture::create(8, 8);
    target->clear({0, 1, 0, 1});
    std::string path = target->saveToFile("Phase8_Candy.png");
    EXPECT_EQ(path, driver.dataDir() + "/Phase8_Candy.png");
    auto loaded = Texture::createFromFile(path);
    ASSERT_NE(loaded, nullptr);
    // The file is compared with what the target itself reads back, so saving and loading must
    // change no byte.
    EXPECT_EQ(contentOf(*loaded), target->readPixels());

    // A name that leads out of the folder is refused with an empty path, whether it climbs with
    // dots or starts at the root. Each refusal logs one line.
    EXPECT_EQ(target->saveToFile("../escape.png"), "");
    EXPECT_EQ(target->saveToFile("/tmp/escape.png"), "");
    EXPECT_EQ(log.count("not a plain file name"), 2);
}

TEST_F(RenderTest, CapturedFrameIsAPngOfTheScreen) {
    auto sprite = solidSprite(100, 100, kGreen);
    sprite->setPosition(384, 512);
    scene->addChild(sprite);
    std::string path = driver.dataDir() + "/shots/frame.png";
    ASSERT_TRUE(driver.captureFrame(path));
    auto loaded = Texture::createFromFile(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getContentSize(), Size(768, 1024));
    // The saved file must match the frame byte for byte, including its alpha and the order of its
    // rows.
    EXPECT_EQ(contentOf(*loaded), driver.readFrame());
}

} // namespace
} // namespace eng::test

namespace eng::test {
namespace {

TEST_F(RenderTest, TexturesMoveToANewRendererAndOutliveAnOldOne) {
    auto sprite = solidSprite(20, 20, kGreen);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    draw();
    // The sprite and its texture live on across the change. What the old renderer had made for
    // them is gone, so the next draw must build it again for the new one.
    Graphics::get().setRenderer(SdlRenderer::createSoftware(768, 1024, {768, 1024})); // the old one goes
    draw();
    EXPECT_TRUE(near(at(100, 100), kGreen));
    auto kept = sprite->getTexture();
    Graphics::get().setRenderer(nullptr);
    kept.reset(); // a texture dropped after its renderer has gone touches nothing of it
    // The renderer was set to null, so one has to exist again by the time this frame is sampled,
    // and the texture has to move to it.
    draw();
    EXPECT_TRUE(near(at(100, 100), kGreen));
}

TEST_F(RenderTest, APictureIsReadAgainWhenNextDrawnNotWhenItsRendererGoes) {
    // Its pixels were let go once drawn; the renderer going does not bring them back, so the picture
    // shows the file as it is when it is next drawn.
    std::string path = driver.dataDir() + "/picture.png";
    std::vector<uint8_t> red = contentOf(*solidTexture(8, 8, kRed));
    std::vector<uint8_t> blue = contentOf(*solidTexture(8, 8, kBlue));
    ASSERT_TRUE(savePng(path, red.data(), 8, 8));
    auto sprite = Sprite::create(path);
    sprite->setScale(10);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    // The red picture must be drawn once first, as it is the drawing that lets its pixels go.
    draw();
    EXPECT_TRUE(near(at(100, 100), kRed));
    Graphics::get().setRenderer(nullptr);
    // The file changes after the old renderer has gone and before the new one draws. Had the
    // pixels been fetched back when the renderer went, the old red would show below.
    ASSERT_TRUE(savePng(path, blue.data(), 8, 8));
    Graphics::get().setRenderer(SdlRenderer::createSoftware(768, 1024, {768, 1024}));
    draw();
    EXPECT_TRUE(near(at(100, 100), kBlue));
}

} // namespace
} // namespace eng::test
