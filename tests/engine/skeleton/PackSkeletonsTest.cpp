// Every skeleton of the asset pack the project builds loads without a complaint, has its animations,
// and draws pictures of its atlas. Skipped in build trees without the pack.
#include "RecordingRenderer.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace eng;

// The test asks little of each skeleton, since the contents of a pack may change: no warnings, at
// least one animation, no animation of zero length and something drawn.
TEST(PackSkeletons, LoadCleanlyAndDrawTheirPictures) {
    const std::filesystem::path folder = std::filesystem::path(LV_ASSET_DIR) / "skeletons";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no asset pack in this build tree";
    HeadlessDriver driver;
    int skeletons = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json")
            continue;
        // Only bare names go to the loader, not the iterator's full path. A file "x.json" is
        // paired with "x.atlas".
        std::string json = entry.path().filename().string();
        std::string atlas = entry.path().stem().string() + ".atlas";
        SCOPED_TRACE(json);
        std::vector<std::string> complaints;
        // The sink writes into this iteration's list, so the old one must be back before the list
        // goes out of scope. It covers the draw as well as the load.
        log::Sink previous =
            log::setSink([&](LogLevel level, const std::string&, const std::string& message) {
                if (level >= LogLevel::Warn)
                    complaints.push_back(message);
            });
        auto node = SkeletonNode::create(json, atlas);
        test::RecordingRenderer renderer;
        node->draw(renderer, node->getNodeToWorldTransform(), 255, Color3B::white());
        log::setSink(previous);

        // The message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(complaints.empty()) << complaints.front();
        EXPECT_FALSE(node->getAnimations().empty());
        for (const AnimationInfo& animation : node->getAnimations())
            EXPECT_GT(animation.duration, 0) << animation.name;
        // Regions stored turned arrive as triangles and others as quads, so one list may be empty
        // but not both.
        EXPECT_FALSE(renderer.quads.empty() && renderer.triangles.empty());
        for (const auto& quad : renderer.quads)
            EXPECT_FALSE(quad.texture->isPlaceholder());
        ++skeletons;
    }
    // Without this, a folder with no skeletons in it would pass.
    EXPECT_GT(skeletons, 0);
}

} // namespace
