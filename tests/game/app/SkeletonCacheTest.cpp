/*
 * Creates skeleton nodes through createSkeleton and checks that nodes with the same atlas share
 * parsed data. The bookkeeping lives in two places: the data sits in slots in memory, while flags,
 * slot numbers and the list of atlases sit in the settings store and outlive the process. A launch
 * clears the flags that the last process listed, because its slots are gone. The tests cover
 * sharing, that hand-over between processes, a stale flag and a full table.
 */
#include "game/app/SkeletonCache.h"

#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"
#include "game/common/TestSkeletonFiles.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace game {
namespace {

using testing::SkeletonFiles;
using testing::writeTestSkeleton;

class SkeletonCacheTest : public ::testing::Test {
  protected:
    void TearDown() override { resetGameStateToProcessStart(); }
    eng::SettingsStore& store() { return driver->engine().settings(); }
    void launch() { ASSERT_TRUE(driver->launch(app)); }

    // Held by pointer so that a test can destroy the driver and build another on the same data
    // folder, which stands for a new process.
    std::unique_ptr<eng::HeadlessDriver> driver = std::make_unique<eng::HeadlessDriver>();
    AppDelegate app;
};

TEST_F(SkeletonCacheTest, ASecondNodeFromTheSameAtlasSharesTheFirstOnesDataAfterTheFirstIsGone) {
    launch();
    SkeletonFiles files = writeTestSkeleton(driver->dataDir());

    eng::Ptr<eng::SkeletonNode> first = createSkeleton(files.skeleton, files.atlas, 1.0f);
    auto parsed = first->getData();
    // Drops the first node before the second is made, so the data has to come from the cache and
    // not from a living node.
    first.reset();

    eng::Ptr<eng::SkeletonNode> second = createSkeleton(files.skeleton, files.atlas, 0.5f);
    EXPECT_EQ(second->getData(), parsed) << "the same data, at the first node's scale";
    ASSERT_EQ(second->getAnimations().size(), 2u);
    EXPECT_TRUE(second->setAnimation(0, "Walk", true));
    second->update(0.5f);

    // The first entry takes slot 1 and list key 1000, which moves SpineIndex to 2 and
    // SpineResetData to 1001. The second node adds nothing to either.
    EXPECT_TRUE(store().getBool(spineDataFlagKey(files.atlas)));
    EXPECT_EQ(store().getInt(spineDataIndexKey(files.atlas)), 1);
    EXPECT_EQ(store().getInt("SpineIndex"), 2);
    EXPECT_EQ(store().getString("1000"), files.atlas);
    EXPECT_EQ(store().getInt("SpineResetData"), 1001);
}

TEST_F(SkeletonCacheTest, TheNextProcessClearsTheFlagsOfTheThreeSkeletonsThisOneCached) {
    // The skeleton files live outside the driver's data folder, which goes with each driver.
    std::string folder = driver->dataDir() + "-skeletons";
    std::filesystem::create_directories(folder);
    // A store folder given by the test, so that it is still there for the second driver. The test
    // removes both folders itself at the end.
    std::string dataDir = driver->dataDir() + "-store";
    std::filesystem::create_directories(dataDir);
    driver.reset();
    driver = std::make_unique<eng::HeadlessDriver>(eng::HeadlessOptions{"", dataDir, 1});
    launch();

    std::vector<std::string> atlases;
    for (const char* name : {"Girl", "Cat", "Dice"}) {
        SkeletonFiles files = writeTestSkeleton(folder, name);
        createSkeleton(files.skeleton, files.atlas);
        atlases.push_back(files.atlas);
    }
    createSkeleton(folder + "/Girl.json", atlases[0]); // cached already: no new entry
    // Three entries counted from 1 make 4 the next slot, and three list keys from 1000 make 1003
    // the next key. The repeated Girl must not move either.
    EXPECT_EQ(store().getInt("SpineIndex"), 4);
    EXPECT_EQ(store().getInt("SpineResetData"), 1003);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store().getString(std::to_string(1000 + i)), atlases[i]);
        EXPECT_EQ(store().getInt(spineDataIndexKey(atlases[i])), i + 1);
    }

    driver.reset(); // the process ends
    driver = std::make_unique<eng::HeadlessDriver>(eng::HeadlessOptions{"", dataDir, 1});
    // Has to be read before the launch, which clears these flags.
    for (const std::string& atlas : atlases)
        EXPECT_TRUE(store().getBool(spineDataFlagKey(atlas))) << "the flags survive in the store";
    launch();
    for (const std::string& atlas : atlases)
        EXPECT_FALSE(store().getBool(spineDataFlagKey(atlas))) << atlas;
    EXPECT_EQ(store().getInt("SpineIndex"), 1);
    EXPECT_EQ(store().getInt("SpineResetData"), 1000);

    eng::Ptr<eng::SkeletonNode> again = createSkeleton(folder + "/Cat.json", atlases[1]);
    EXPECT_EQ(again->getAnimations().size(), 2u) << "parsed afresh in the new process";
    // Cat had slot 2 in the first process. Numbering starts again, so as the first skeleton of
    // this one it gets slot 1.
    EXPECT_EQ(store().getInt(spineDataIndexKey(atlases[1])), 1);

    // The driver has to go before the folder that its store writes to.
    driver.reset();
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(dataDir);
}

TEST_F(SkeletonCacheTest, AFlagLeftFromAProcessThatWasNeverResetDoesNotHandOutAnEmptySlot) {
    SkeletonFiles files = writeTestSkeleton(driver->dataDir());
    // The store claims that the atlas is cached in slot 7, but nothing was put there. A cache that
    // trusted the flag alone would give the node no data.
    store().setBool(spineDataFlagKey(files.atlas), true);
    store().setInt(spineDataIndexKey(files.atlas), 7);

    eng::Ptr<eng::SkeletonNode> node = createSkeleton(files.skeleton, files.atlas);
    ASSERT_NE(node->getData(), nullptr);
    EXPECT_EQ(node->getAnimations().size(), 2u);
    EXPECT_EQ(createSkeleton(files.skeleton, files.atlas)->getData(), node->getData()) << "and is cached now";
    // SpineIndex was never written here and reads as 0, yet the first entry goes to slot 1 and
    // replaces the stale 7.
    EXPECT_EQ(store().getInt(spineDataIndexKey(files.atlas)), 1)
        << "a store that never saw a launch starts at slot 1";
    EXPECT_EQ(SkeletonCache::current().dataInSlot(0), nullptr) << "slot 0 is never used";
}

TEST_F(SkeletonCacheTest, BeyondTheTableSkeletonsAreParsedAfreshAndNotCachedWithOneLogLine) {
    launch();
    std::vector<std::string> lines;
    eng::log::Sink previous =
        eng::log::setSink([&](eng::LogLevel, const std::string& tag, const std::string& text) {
            // Only lines from the cache count; other parts of the engine may log while the files
            // are parsed.
            if (tag == "SkeletonCache")
                lines.push_back(text);
        });

    std::vector<SkeletonFiles> cached;
    // Fills slots 1 to 199. Each file set has its own name and so its own atlas, because a
    // repeated atlas would not take a new slot.
    for (int i = 1; i < SkeletonCache::kSlots; ++i) {
        cached.push_back(writeTestSkeleton(driver->dataDir(), "S" + std::to_string(i)));
        createSkeleton(cached.back().skeleton, cached.back().atlas);
    }
    EXPECT_EQ(SkeletonCache::current().cachedCount(), 199);
    // 200 is one past the last slot and marks the table as full. The skeletons below must leave it
    // there.
    EXPECT_EQ(store().getInt("SpineIndex"), 200);
    EXPECT_TRUE(lines.empty());

    // Three creations from two atlases find no free slot. Together they may log only one line.
    SkeletonFiles extra = writeTestSkeleton(driver->dataDir(), "Extra");
    eng::Ptr<eng::SkeletonNode> a = createSkeleton(extra.skeleton, extra.atlas);
    eng::Ptr<eng::SkeletonNode> b = createSkeleton(extra.skeleton, extra.atlas);
    SkeletonFiles more = writeTestSkeleton(driver->dataDir(), "More");
    createSkeleton(more.skeleton, more.atlas);
    eng::log::setSink(previous);

    EXPECT_NE(a->getData(), b->getData()) << "parsed afresh every time";
    EXPECT_EQ(b->getAnimations().size(), 2u);
    // A flag for an uncached atlas would promise data that no slot holds.
    EXPECT_FALSE(store().getBool(spineDataFlagKey(extra.atlas)));
    EXPECT_EQ(store().getInt("SpineIndex"), 200);
    // 199 list entries from key 1000 end at 1198, so the next key is 1199. The extra skeletons are
    // not listed.
    EXPECT_EQ(store().getInt("SpineResetData"), 1199);
    EXPECT_EQ(lines.size(), 1u);
    // cached[4] was made in the round with i at 5, so its data is in slot 5.
    EXPECT_EQ(createSkeleton(cached[4].skeleton, cached[4].atlas)->getData(),
              SkeletonCache::current().dataInSlot(5))
        << "the first 199 stay cached";
}

} // namespace
} // namespace game
