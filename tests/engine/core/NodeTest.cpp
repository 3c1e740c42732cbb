// Geometry of nodes: transforms, bounding boxes and conversions between spaces.
#include "engine/app/HeadlessDriver.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
// Rotation and scaling go through floats, so points are compared within a thousandth of a point,
// each axis reported under its own name.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
}
} // namespace

TEST(NodeTest, AnchorPositionScaleRotation) {
    HeadlessDriver driver;
    auto n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 300);
    // The anchor of a 100 by 50 node is its local (50, 25), and that is the point the position
    // places.
    expectNear(n->convertToWorldSpace({50, 25}), {200, 300});
    // 50 left of the anchor and 25 below it: (200 - 50, 300 - 25).
    expectNear(n->convertToWorldSpace({0, 0}), {150, 275});
    n->setRotation(90); // clockwise: the node's +x now points down
    // 50 right of the anchor becomes 50 below it after the quarter turn.
    expectNear(n->convertToWorldSpace({100, 25}), {200, 250});
    n->setRotation(0);
    n->setScale(-1, 2); // mirrored
    // The offset (50, 25) from the anchor scales to (-50, 50).
    expectNear(n->convertToWorldSpace({100, 50}), {150, 350});
    Rect box = n->getBoundingBox();
    // A mirrored node still has a positive width.
    EXPECT_NEAR(box.size.width, 100, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
}

TEST(NodeTest, RotatedParentWithNonUniformChildRoundTrips) {
    HeadlessDriver driver;
    auto parent = Node::create();
    parent->setPosition(400, 500);
    parent->setRotation(30);
    auto child = Node::create();
    child->setScale(2, 0.5f);
    child->setPosition(10, 20);
    parent->addChild(child);
    Vec2 world = child->convertToWorldSpace({7, 9});
    expectNear(child->convertToNodeSpace(world), {7, 9});
}

TEST(NodeTest, ChildrenDrawByZThenArrival) {
    HeadlessDriver driver;
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create();
    parent->addChild(a, 2);
    parent->addChild(b, -1);
    parent->addChild(c, 2);
    const auto& order = parent->getChildren();
    // Lowest z first; a and c share z 2, so the earlier arrival stays ahead.
    EXPECT_EQ(order[0], b);
    EXPECT_EQ(order[1], a);
    EXPECT_EQ(order[2], c);
    // Setting the z it already has still counts as a new arrival and puts a after c.
    a->setLocalZOrder(2);
    EXPECT_EQ(parent->getChildren()[2], a);
}

TEST(NodeTest, TagsFindChildrenAndCascadedOpacity) {
    HeadlessDriver driver;
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child, 0, 42);
    EXPECT_EQ(parent->getChildByTag(42), child.get());
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}
