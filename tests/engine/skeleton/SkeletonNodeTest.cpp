// The skeleton node on the fixture "Blob": tracks, queueing, the current name, slot alpha, and the
// pose as it reaches the renderer.
//
// Blob: bones root → body (0, 20) → head (0, 20); slots Body (40 × 40 on body, region "body") and Head
// (20 × 20 on head, region "head"). "Wave" (0.5 s) turns the head 0° → 30° and switches Head to
// "head_alt" (region "body") at 0.25 s. "Walk" (1 s) turns the body 0° → 90°, moves it to x 10 in a
// step at 0.5 s and fades Head's alpha 1 → 0.
#include "RecordingRenderer.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace eng;
using eng::test::Quad;
using eng::test::RecordingRenderer;

const std::string kFixtures = std::string(LV_SOURCE_DIR) + "/tests/engine/skeleton/fixtures/";

class SkeletonNodeTest : public testing::Test {
  protected:
    void SetUp() override {
        blob = SkeletonNode::create(kFixtures + "Blob.json", kFixtures + "Blob.atlas");
        ASSERT_FALSE(blob->getData()->empty());
        blob->setPosition(100, 200);
    }

    // Advances in frames of 1/60 s, as the Director does.
    void advance(SkeletonNode& node, double seconds) {
        int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i)
            node.update(1.0f / 60);
    }
    void advance(double seconds) { advance(*blob, seconds); }

    std::vector<Quad> draw(uint8_t opacity = 255) {
        RecordingRenderer renderer;
        blob->draw(renderer, blob->getNodeToWorldTransform(), opacity, Color3B::white());
        return renderer.quads;
    }

    // The engine the texture cache hangs on; the fixtures folder is its pack, so pages load by name.
    HeadlessDriver driver{HeadlessOptions{kFixtures, "", 1}};
    Ptr<SkeletonNode> blob;
};

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f);
    EXPECT_NEAR(actual.y, expected.y, 0.05f);
}

TEST_F(SkeletonNodeTest, SetupPoseDrawsEverySlotOnItsBoneInsideTheBoundingBox) {
    std::vector<Quad> quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    expectNear(quads[0].centre(), {100, 220});
    expectNear(quads[1].centre(), {100, 240});
    EXPECT_EQ(quads[0].rect.origin.x, 0); // region "body"
    EXPECT_EQ(quads[1].rect.origin.x, 8); // region "head"
    EXPECT_EQ(quads[1].box.width, 20);
    ASSERT_NE(quads[0].texture, nullptr);
    EXPECT_FALSE(quads[0].texture->isPlaceholder());
    EXPECT_EQ(quads[0].color.a, 255);

    // The box around the pictures at rest, in the parent's space: for taps on the character.
    Rect box = blob->getBoundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 80);
    EXPECT_FLOAT_EQ(box.minY(), 200);
    EXPECT_FLOAT_EQ(box.size.width, 40);
    EXPECT_FLOAT_EQ(box.size.height, 50);
}

// A frame that goes on without its pages while they decode gets nothing from the skeleton (it would
// otherwise wait for the pixels to tell a placeholder from a page), and the whole pose once they are in.
TEST_F(SkeletonNodeTest, PagesTheFrameGoesOnWithoutAreNotDrawnNorWaitedFor) {
    RecordingRenderer later;
    later.leavesOutPictures = true;
    blob->draw(later, blob->getNodeToWorldTransform(), 255, Color3B::white());
    EXPECT_TRUE(later.quads.empty());
    EXPECT_EQ(draw().size(), 2u);
}

TEST_F(SkeletonNodeTest, PosesFollowLinearAndSteppedKeys) {
    struct Case {
        const char* animation;
        double time;
        Vec2 body;
        float bodyDegrees;
        Vec2 head;
        float headDegrees;
        uint8_t headAlpha;
        float headRegionX;
    } cases[] = {
        {"Walk", 0.25, {100, 220}, 22.5f, {100 - 7.654f, 220 + 18.478f}, 22.5f, 191, 8}, // step not yet taken
        {"Walk", 0.5, {110, 220}, 45, {110 - 14.142f, 220 + 14.142f}, 45, 128, 8},
        {"Wave", 0.2, {100, 220}, 0, {100, 240}, 12, 255, 8},
        {"Wave", 0.3, {100, 220}, 0, {100, 240}, 18, 255, 0}, // "head_alt" from 0.25 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
        blob->clearTracks();
        ASSERT_TRUE(blob->setAnimation(0, c.animation, false));
        advance(c.time);
        std::vector<Quad> quads = draw();
        ASSERT_EQ(quads.size(), 2u);
        expectNear(quads[0].centre(), c.body);
        EXPECT_NEAR(quads[0].degrees(), c.bodyDegrees, 0.01f);
        expectNear(quads[1].centre(), c.head);
        EXPECT_NEAR(quads[1].degrees(), c.headDegrees, 0.01f);
        EXPECT_EQ(quads[1].color.a, c.headAlpha);
        EXPECT_EQ(quads[1].rect.origin.x, c.headRegionX);
    }
}

TEST_F(SkeletonNodeTest, FinishedAnimationHoldsItsLastPoseAndReportsNoName) {
    blob->setAnimation(1, "Walk", false);
    advance(0.9);
    EXPECT_EQ(blob->getCurrentAnimationName(1), "Walk");
    EXPECT_EQ(blob->getCurrentAnimationName(0), "");
    advance(0.2);
    EXPECT_EQ(blob->getCurrentAnimationName(1), "");
    // Head's alpha ends at 0 (not drawn); the body keeps the last key's angle and place.
    std::vector<Quad> quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].degrees(), 90, 0.01f);
    expectNear(quads[0].centre(), {110, 220});
    EXPECT_FLOAT_EQ(blob->getSlotAlpha("Head"), 0);
}

TEST_F(SkeletonNodeTest, LoopingAnimationWrapsAndKeepsItsName) {
    blob->setAnimation(0, "Walk", true);
    advance(2.25);
    EXPECT_EQ(blob->getCurrentAnimationName(0), "Walk");
    EXPECT_NEAR(draw()[0].degrees(), 22.5f, 0.01f);
}

TEST_F(SkeletonNodeTest, QueuedAnimationsFollowThePreviousOneAfterTheirDelay) {
    // Non-looping before: the delay counts from its end, the gap holds its last pose and no name.
    blob->setAnimation(0, "Wave", false);
    blob->addAnimation(0, "Walk", true, 0.2f);
    advance(0.6);
    EXPECT_EQ(blob->getCurrentAnimationName(0), "");
    EXPECT_NEAR(draw()[1].degrees(), 30, 0.01f);
    advance(0.15);
    EXPECT_EQ(blob->getCurrentAnimationName(0), "Walk");

    // Looping before: the next one starts at the end of the cycle playing when it was queued.
    blob->setAnimation(0, "Walk", true);
    advance(1.3);
    blob->addAnimation(0, "Wave", false);
    advance(0.65);
    EXPECT_EQ(blob->getCurrentAnimationName(0), "Walk");
    advance(0.1);
    EXPECT_EQ(blob->getCurrentAnimationName(0), "Wave");

    // An empty track counts the delay from now, and shows a zero-delay entry at once.
    blob->clearTracks();
    blob->addAnimation(2, "Wave", false, 0.5f);
    advance(0.45);
    EXPECT_EQ(blob->getCurrentAnimationName(2), "");
    advance(0.1);
    EXPECT_EQ(blob->getCurrentAnimationName(2), "Wave");
    blob->addAnimation(3, "Walk", false);
    EXPECT_EQ(blob->getCurrentAnimationName(3), "Walk");

    // A track that finished counts as empty: the delay runs from the moment of queueing.
    blob->setAnimation(4, "Wave", false);
    advance(3);
    blob->addAnimation(4, "Wave", false, 0.5f);
    advance(0.45);
    EXPECT_EQ(blob->getCurrentAnimationName(4), "");
    advance(0.1);
    EXPECT_EQ(blob->getCurrentAnimationName(4), "Wave");
}

TEST_F(SkeletonNodeTest, OneLargeStepRunsThroughAChainOfQueuedAnimations) {
    blob->setAnimation(0, "Wave", false);
    blob->addAnimation(0, "Wave", false);
    blob->addAnimation(0, "Walk", false, 0.1f);
    blob->update(1.35f); // 0.5 + 0.5 + 0.1, then 0.25 into "Walk"
    EXPECT_EQ(blob->getCurrentAnimationName(0), "Walk");
    EXPECT_NEAR(draw()[0].degrees(), 22.5f, 0.01f);
}

TEST_F(SkeletonNodeTest, HigherTracksOverrideOnlyWhatTheyKey) {
    blob->setAnimation(0, "Walk", true);
    blob->setAnimation(1, "Wave", true);
    advance(0.25);
    std::vector<Quad> quads = draw();
    EXPECT_NEAR(quads[0].degrees(), 22.5f, 0.01f);      // body: only track 0 keys it
    EXPECT_NEAR(quads[1].degrees(), 22.5f + 15, 0.01f); // head: Wave on top of the turned body
    EXPECT_EQ(quads[1].rect.origin.x, 0);               // attachment from track 1

    // Clearing a track gives the bones it moved back to the setup pose.
    blob->clearTrack(0);
    EXPECT_NEAR(draw()[0].degrees(), 0, 0.01f);
    blob->clearTracks();
    EXPECT_EQ(blob->getCurrentAnimationName(1), "");
    expectNear(draw()[1].centre(), {100, 240});
}

TEST_F(SkeletonNodeTest, SetDropsTheQueueAndUnknownNamesChangeNothing) {
    blob->setAnimation(0, "Wave", false);
    blob->addAnimation(0, "Walk", false);
    blob->setAnimation(0, "Wave", false);
    advance(0.6);
    EXPECT_EQ(blob->getCurrentAnimationName(0), "");

    blob->setAnimation(0, "Walk", true);
    EXPECT_FALSE(blob->setAnimation(0, "walk", false)); // names are exact
    EXPECT_FALSE(blob->addAnimation(0, "Run", false));
    EXPECT_FALSE(blob->setAnimation(-1, "Wave", false));
    EXPECT_EQ(blob->getCurrentAnimationName(0), "Walk");
    EXPECT_EQ(blob->getCurrentAnimationName(-1), "");
    EXPECT_TRUE(blob->setAnimation(1000000, "Wave", false)); // tracks are sparse
}

TEST_F(SkeletonNodeTest, SlotAlphaHidesAndShowsAndAnimationsThatKeyColourOverrideIt) {
    EXPECT_TRUE(blob->setSlotAlpha("Body", 0));
    EXPECT_FLOAT_EQ(blob->getSlotAlpha("Body"), 0);
    ASSERT_EQ(draw().size(), 1u); // Body is not drawn

    blob->setAnimation(0, "Wave", true); // does not key Body's colour
    advance(0.3);
    EXPECT_EQ(draw().size(), 1u);
    EXPECT_TRUE(blob->setSlotAlpha("Body", 7)); // clamped
    EXPECT_FLOAT_EQ(blob->getSlotAlpha("Body"), 1);
    EXPECT_EQ(draw(128)[0].color.a, 128); // times the node's opacity

    EXPECT_FALSE(blob->setSlotAlpha("body", 1));
    EXPECT_FALSE(blob->hasSlot("Nothing"));
    EXPECT_FLOAT_EQ(blob->getSlotAlpha("Nothing"), 0);

    blob->setSlotAlpha("Head", 0);
    blob->setAnimation(0, "Walk", false); // keys Head's colour
    advance(0.5);
    EXPECT_NEAR(blob->getSlotAlpha("Head"), 0.5f, 0.01f);
    blob->clearTracks();
    EXPECT_FLOAT_EQ(blob->getSlotAlpha("Head"), 0); // the game's alpha again
}

TEST_F(SkeletonNodeTest, AdvancesWithTheDirectorAndStopsWhilePaused) {
    auto scene = Scene::create();
    auto early = SkeletonNode::create(kFixtures + "Blob.json", kFixtures + "Blob.atlas");
    early->pause(); // paused before it enters the scene
    scene->addChild(blob);
    scene->addChild(early);
    driver.runScene(scene);
    driver.step();
    blob->setAnimation(0, "Wave", false);
    early->setAnimation(0, "Wave", false);
    driver.advance(0.4);
    EXPECT_EQ(blob->getCurrentAnimationName(0), "Wave");

    blob->pause();
    driver.advance(1);
    EXPECT_EQ(blob->getCurrentAnimationName(0), "Wave");
    EXPECT_EQ(early->getCurrentAnimationName(0), "Wave");
    blob->resume();
    early->resume();
    driver.advance(0.2);
    EXPECT_EQ(blob->getCurrentAnimationName(0), "");
    EXPECT_EQ(early->getCurrentAnimationName(0), "Wave");
    driver.advance(0.4);
    EXPECT_EQ(early->getCurrentAnimationName(0), "");
}

TEST_F(SkeletonNodeTest, TurnedAndTrimmedRegionsLandOnTheirAttachmentBoxes) {
    // On the fixture's 16 × 8 page: "turned" is 4 × 2, stored turned clockwise in 2 × 4 page pixels at
    // (0, 0); "trimmed" keeps 6 × 6 of a 10 × 10 picture, 1 from its left and 3 from its bottom.
    AtlasParseResult atlas =
        parseAtlas("Blob.png\nsize: 16,8\n"
                   "turned\n  rotate: true\n  xy: 0, 0\n  size: 4, 2\n"
                   "trimmed\n  xy: 8, 0\n  size: 6, 6\n  orig: 10, 10\n  offset: 1, 3\n");
    ASSERT_TRUE(atlas.error.empty()) << atlas.error;
    SkeletonParseResult parsed = parseSkeleton(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "A", "bone": "root", "attachment": "turned"},
                {"name": "B", "bone": "root", "attachment": "trimmed"}],
      "attachments": {"A": {"turned": {"width": 8, "height": 4}}, "B": {"trimmed": {"width": 20, "height": 20}}}
    })",
                                               atlas.atlas, 1);
    ASSERT_NE(parsed.data, nullptr) << parsed.error;
    auto node = SkeletonNode::createWithData(parsed.data);
    RecordingRenderer renderer;
    node->draw(renderer, node->getNodeToWorldTransform(), 255, Color3B::white());

    ASSERT_EQ(renderer.triangles.size(), 6u);
    struct Corner {
        Vec2 position, uv;
    } corners[] = {
        {{-4, -2}, {0, 0}}, {{4, -2}, {0, 0.5f}}, {{4, 2}, {0.125f, 0.5f}}, {{-4, 2}, {0.125f, 0}}};
    for (const Corner& corner : corners) {
        bool found = false;
        for (const Vertex& v : renderer.triangles)
            found |= v.position.distance(corner.position) < 1e-4f && v.uv.distance(corner.uv) < 1e-4f;
        EXPECT_TRUE(found) << "no vertex at (" << corner.position.x << ", " << corner.position.y
                           << ") with uv (" << corner.uv.x << ", " << corner.uv.y << ")";
    }

    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].rect.origin.x, 8);
    EXPECT_EQ(renderer.quads[0].box.width, 12);
    expectNear(renderer.quads[0].centre(), {-2, 2});
}

TEST_F(SkeletonNodeTest, ASharedSkeletonIsPosedPerNode) {
    auto twin = SkeletonNode::createWithData(blob->getData());
    blob->setAnimation(0, "Walk", false);
    advance(0.5);
    EXPECT_EQ(twin->getCurrentAnimationName(0), "");
    EXPECT_FLOAT_EQ(twin->getSlotAlpha("Head"), 1);
    EXPECT_NEAR(blob->getSlotAlpha("Head"), 0.5f, 0.01f);
}

} // namespace
