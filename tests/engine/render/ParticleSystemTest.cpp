// Particle definitions: the loader on good, truncated and malformed files; emission, duration, drawing.
#include "RenderFixture.h"

#include "engine/render/ParticleSystem.h"

#include <fstream>

namespace eng::test {
namespace {

// The complete definition the tests start from: read whole, cut short to make broken files, or
// changed after parsing. 20 particles living 1 s each give the rate of 20 a second that the
// emission test counts on, for a duration of 0.5 s.
const char* kGood = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>emitterType</key><real>0</real>
    <key>maxParticles</key><integer>20</integer>
    <key>duration</key><real>0.5</real>
    <key>particleLifespan</key><real>1.0</real>
    <key>particleLifespanVariance</key><real>0</real>
    <key>angle</key><real>90</real>
    <key>angleVariance</key><real>10</real>
    <key>speed</key><real>100</real>
    <key>gravityx</key><real>0</real>
    <key>gravityy</key><real>-50</real>
    <key>startColorRed</key><real>1</real>
    <key>startColorGreen</key><real>0.5</real>
    <key>startColorBlue</key><real>0</real>
    <key>startColorAlpha</key><real>1</real>
    <key>finishColorAlpha</key><real>0</real>
    <key>startParticleSize</key><real>16</real>
    <key>finishParticleSize</key><real>-1</real>
    <key>blendFuncSource</key><integer>770</integer>
    <key>blendFuncDestination</key><integer>1</integer>
    <key>textureFileName</key><string>Star.png</string>
</dict>
</plist>)";

TEST(ParticleDefTest, ReadsTheUsualKeys) {
    ParticleDef def;
    std::string error;
    ASSERT_TRUE(ParticleDef::parse(kGood, def, error)) << error;
    EXPECT_EQ(def.maxParticles, 20);
    EXPECT_FLOAT_EQ(def.duration, 0.5f);
    EXPECT_FLOAT_EQ(def.life, 1.0f);
    EXPECT_FLOAT_EQ(def.angle, 90);
    EXPECT_FLOAT_EQ(def.gravity.y, -50);
    EXPECT_FLOAT_EQ(def.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(def.endColor.a, 0);
    // A negative size passes through the loader unchanged; unlike maxParticles, it is not refused
    // for its sign.
    EXPECT_FLOAT_EQ(def.endSize, -1);
    EXPECT_EQ(def.blendDestination, 1);
    EXPECT_EQ(def.textureFile, "Star.png");
}

TEST(ParticleDefTest, RejectsTruncatedAndMalformedText) {
    std::string good = kGood;
    // Text cut at several places, a root without a dictionary, a key without a value, then numbers
    // that cannot serve as a count: a word, one beyond the range of a double, not a number,
    // negative, far too large. The case with only a speed shows that maxParticles is required.
    const std::string cases[] = {
        "",
        good.substr(0, good.size() / 2),
        good.substr(0, good.find("</dict>")),
        "<plist><array/></plist>",
        "<plist><dict><key>maxParticles</key></dict></plist>",
        "<plist><dict><key>maxParticles</key><real>lots</real></dict></plist>",
        "<plist><dict><key>maxParticles</key><real>1e999</real></dict></plist>",
        "<plist><dict><key>maxParticles</key><real>nan</real></dict></plist>",
        "<plist><dict><key>maxParticles</key><real>-3</real></dict></plist>",
        "<plist><dict><key>maxParticles</key><real>99999999</real></dict></plist>",
        "<plist><dict><key>speed</key><real>10</real></dict></plist>",
        "not xml at all \x01\x02",
    };
    for (const std::string& text : cases) {
        ParticleDef def;
        std::string error;
        EXPECT_FALSE(ParticleDef::parse(text, def, error)) << text;
        // A refusal must come with a reason, since a caller has nothing else to report.
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(ParticleDefTest, WholeNumbersBeyondAnIntReadAsAbsent) {
    struct Case {
        const char* key;
        const char* value;
    };
    // 2147483648 is one more than the largest 32-bit int, and 3e9 is beyond it too; 1e39 does not
    // even fit a float. Converting such a value to int is undefined in C++, so the range has to be
    // checked first.
    const Case cases[] = {{"blendFuncSource", "1e39"},
                          {"blendFuncDestination", "-1e39"},
                          {"emitterType", "3e9"},
                          {"blendFuncSource", "2147483648"}};
    for (const Case& c : cases) {
        std::string text = std::string("<plist><dict><key>maxParticles</key><integer>5</integer><key>") +
                           c.key + "</key><real>" + c.value + "</real></dict></plist>";
        ParticleDef def;
        std::string error;
        // One unusable optional number does not refuse the file: parsing succeeds and the field
        // keeps its default, 770 and 771 for the blend factors and 0 for the emitter type.
        ASSERT_TRUE(ParticleDef::parse(text, def, error)) << text << ": " << error;
        EXPECT_EQ(def.blendSource, 770) << text;
        EXPECT_EQ(def.blendDestination, 771) << text;
        EXPECT_EQ(def.emitterType, 0) << text;
    }
}

// The sample definition without its texture name, so no picture file is needed. It uses EXPECT
// because a fatal ASSERT can only stand in a function that returns void.
ParticleDef fountain() {
    ParticleDef def;
    std::string error;
    EXPECT_TRUE(ParticleDef::parse(kGood, def, error));
    def.textureFile.clear();
    return def;
}

class ParticleTest : public RenderTest {
  protected:
    std::string writeFile(const std::string& name, const std::string& text) {
        std::string path = driver.dataDir() + "/" + name;
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is handed out.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(ParticleTest, MissingOrBrokenFileGivesAnEmptySystemAndOneLogLine) {
    LogCapture log;
    auto missing = ParticleSystem::create("NoSuch.plist");
    EXPECT_TRUE(missing->isEmpty());
    // One line naming the file, neither silence nor a repeat.
    EXPECT_EQ(log.count("NoSuch.plist"), 1);

    // The first 300 characters end long before the closing tags.
    std::string truncated = writeFile("Half.plist", std::string(kGood).substr(0, 300));
    auto broken = ParticleSystem::create(truncated);
    EXPECT_TRUE(broken->isEmpty());
    EXPECT_FALSE(broken->isActive());
    EXPECT_EQ(log.count("Half.plist"), 1);
    // An empty system has to stand everything a good one does: being in a scene, being advanced
    // and being reset, with no particle ever appearing.
    scene->addChild(broken);
    driver.advance(1);
    broken->resetSystem();
    EXPECT_EQ(broken->getParticleCount(), 0);
}

TEST_F(ParticleTest, LoadsFromAFileByPath) {
    auto system = ParticleSystem::create(writeFile("Good.plist", kGood));
    EXPECT_FALSE(system->isEmpty());
    EXPECT_EQ(system->getDef().maxParticles, 20);
}

TEST_F(ParticleTest, EmitsUpToTheRateThenStopsWhenTheDurationEnds) {
    auto system = ParticleSystem::createWithDef(fountain());
    system->setPosition(384, 300);
    scene->addChild(system);
    driver.advance(0.25);
    // 20 particles over a life of 1 s: 20 a second.
    EXPECT_NEAR(system->getParticleCount(), 5, 1);
    // Now at 0.6 s, past the 0.5 s duration: 20 a second for 0.5 s made about 10, and none has
    // reached its life of 1 s yet.
    driver.advance(0.35);
    EXPECT_FALSE(system->isActive());
    int emitted = system->getParticleCount();
    EXPECT_NEAR(emitted, 10, 1);
    // The last particles were born at about 0.5 s and die at about 1.5 s; this reaches 1.7 s.
    driver.advance(1.1);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene.get()); // left where it is

    // A finished system can be started again without making a new one.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    driver.advance(0.25);
    EXPECT_GT(system->getParticleCount(), 0);
    // Stopping ends the emission but leaves live particles to run out their lives, so the count
    // may stay or fall in the next frame, never rise.
    system->stopSystem();
    int live = system->getParticleCount();
    driver.step();
    EXPECT_LE(system->getParticleCount(), live);
}

TEST_F(ParticleTest, ParticlesRiseAndShowOnTheFrame) {
    ParticleDef def = fountain();
    def.duration = -1;
    // With no spread in the angle and no gravity, the particles go straight up from the source, so
    // it is known which pixels they light.
    def.angleVariance = 0;
    def.gravity = {};
    auto system = ParticleSystem::createWithDef(def);
    system->setPosition(384, 300);
    scene->addChild(system);
    driver.advance(0.5);
    draw();
    // Emitted upwards at 100 points a second: the oldest are about 50 points above the source.
    EXPECT_GT(at(384, 345).r, 100);
    // Below the source and well to its left the frame stays dark, so the bright pixel above is the
    // column itself and not a glow all over.
    EXPECT_LT(at(384, 250).r, 10);
    EXPECT_LT(at(300, 320).r, 10);
}

TEST(ParticleSeedTest, SameSeedEmitsTheSameParticles) {
    // Each run has an engine of its own, so nothing carries over from one to the next but the seed
    // passed in.
    auto run = [](uint64_t seed) {
        HeadlessOptions options;
        options.seed = seed;
        HeadlessDriver d(options);
        auto scene = Scene::create();
        d.runScene(scene);
        ParticleDef def = fountain();
        // Scatters the starting points widely, so that different seeds give plainly different
        // frames.
        def.sourcePositionVariance = {50, 50};
        auto system = ParticleSystem::createWithDef(def);
        scene->addChild(system);
        d.advance(0.3);
        return d.readFrame();
    };
    // Whole frames are compared byte for byte, so any source of chance other than the seed would
    // fail this.
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

} // namespace
} // namespace eng::test
