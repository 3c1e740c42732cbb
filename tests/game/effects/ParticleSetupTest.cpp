// Celebration bursts: which file, where, at which z, and the sound at the moment of the burst.
#include "game/effects/ParticleSetup.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace game {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One frame is the natural tolerance for start times, since a delay can run out between two frames
// and is noticed at the next.
constexpr double kFrame = 1.0 / 60.0;

class ParticleSetupTest : public ::testing::Test {
  protected:
    ParticleSetupTest() {
        eng::log::setLevel(eng::LogLevel::Error);
        eng::Ptr<eng::Scene> scene = eng::Scene::create();
        particles = ParticleSetup::create();
        scene->addChild(particles);
        driver.runScene(scene);
    }
    ~ParticleSetupTest() override { eng::log::setLevel(eng::LogLevel::Info); }

    // Looks through the direct children anew at each call and skips those that are not particle
    // systems. The pointers own nothing: the bursts belong to the layer.
    std::vector<eng::ParticleSystem*> bursts() {
        std::vector<eng::ParticleSystem*> found;
        for (const eng::Ptr<eng::Node>& child : particles->getChildren())
            if (auto* burst = dynamic_cast<eng::ParticleSystem*>(child.get()))
                found.push_back(burst);
        return found;
    }

    eng::HeadlessDriver driver;
    eng::Ptr<ParticleSetup> particles;
};

TEST_F(ParticleSetupTest, CompletionBurstRainsFromTheTopCentreWhateverPointIsGiven) {
    particles->ResetParticle(true, {384, 512}, 0);
    // Even a delay of 0 waits for the next step, so the burst does not appear inside the call.
    EXPECT_TRUE(bursts().empty());
    driver.step();
    ASSERT_EQ(bursts().size(), 1u);
    // The given y of 512 is ignored: the burst starts at the middle of the 768 wide window's upper
    // edge.
    EXPECT_EQ(bursts()[0]->getPosition(), eng::Vec2(384, 1024));
    EXPECT_EQ(bursts()[0]->getLocalZOrder(), ParticleSetup::kCompletionZ);
    EXPECT_EQ(bursts()[0]->getScaleX(), 1);
    EXPECT_EQ(bursts()[0]->getScaleY(), 1);
    EXPECT_THAT(driver.sounds().effectsPlayed(), ElementsAre("particle.mp3"));
}

TEST_F(ParticleSetupTest, SmallBurstComesWithItsSoundAfterTheDelay) {
    particles->ResetParticle(false, {100, 200}, 0.5f);
    driver.advance(0.45);
    EXPECT_TRUE(bursts().empty());
    EXPECT_THAT(driver.sounds().effectsPlayed(), IsEmpty());
    driver.advance(0.1);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0]->getPosition(), eng::Vec2(100, 200));
    EXPECT_EQ(bursts()[0]->getLocalZOrder(), ParticleSetup::kSmallZ);
    EXPECT_THAT(driver.sounds().startTimes("particle 1.mp3"), ElementsAre(DoubleNear(0.5, kFrame)));
}

TEST_F(ParticleSetupTest, ASecondRequestBeforeTheFirstHasFiredGivesTwoBursts) {
    // This request is due at 0.5 s. The two made at 0.2 s with a delay of 0.1 s are due at 0.3 s
    // and so overtake it.
    particles->ResetParticle(false, {100, 200}, 0.5f);
    driver.advance(0.2);
    particles->ResetParticle(true, {0, 0}, 0.1f);
    particles->ResetParticle(false, {300, 400}, 0.1f);
    // The getters report the last request, yet the earlier ones still fire with their own kind and
    // point, so each pending burst must carry its own data.
    EXPECT_EQ(particles->getKind(), ParticleSetup::kSmallBurst);
    EXPECT_EQ(particles->getBurstPoint(), eng::Vec2(300, 400));
    driver.advance(0.5);
    std::vector<eng::Vec2> points;
    for (eng::ParticleSystem* burst : bursts())
        points.push_back(burst->getPosition());
    EXPECT_THAT(points, ::testing::UnorderedElementsAre(eng::Vec2(100, 200), eng::Vec2(384, 1024),
                                                        eng::Vec2(300, 400)));
    // The later request accepts two frames because both the 0.2 s advance and its 0.1 s delay can
    // be rounded to a frame.
    EXPECT_THAT(driver.sounds().startTimes("particle 1.mp3"),
                ElementsAre(DoubleNear(0.3, 2 * kFrame), DoubleNear(0.5, kFrame)));
    EXPECT_THAT(driver.sounds().startTimes("particle.mp3"), ElementsAre(DoubleNear(0.3, 2 * kFrame)));
}

TEST_F(ParticleSetupTest, ResetTimerEmitsTheLastRequestNow) {
    particles->ResetParticle(false, {10, 20}, 5.0f);
    // No step runs between the calls, so the burst can only come from ResetTimer itself and not
    // from the 5 s delay.
    particles->ResetTimer();
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0]->getPosition(), eng::Vec2(10, 20));
    EXPECT_EQ(driver.sounds().timesPlayed("particle 1.mp3"), 1);
}

} // namespace
} // namespace game
