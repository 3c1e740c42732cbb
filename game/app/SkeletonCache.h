#pragma once
// SkeletonCache: skeleton data parsed once and shared by every skeletal node made from the same atlas.
//
// The table has 200 slots (slot 0 is never used, so 199 skeletons fit) and is keyed by the atlas file
// name alone: a second node from the same atlas gets the first one's data, at the first one's scale,
// whatever scale it asks for. The settings store records which atlas files are cached:
//   "SpineDataFlag_<atlas>"        true while the atlas's data is in the table
//   "SpineDataIndexNumber_<atlas>" its slot
//   "SpineIndex"                   the next free slot
//   "SpineResetData"               the next list key; list keys "1000", "1001", … name cached atlases
// Every write is flushed at once. Data in the table belongs to the table for the rest of the process:
// no node disposes of it. The table is empty in a new process while the flags survive in the store,
// so the launch clears them (resetBookkeeping).
//
// Once the table is full, further atlases are parsed afresh for every node and not cached (one log
// line). A flag that names an empty slot or another atlas's slot (a store from an earlier process that
// was never reset) counts as "not cached": the atlas is parsed and cached again.
#include "engine/skeleton/SkeletonNode.h"

#include "engine/app/Engine.h"

#include <array>
#include <memory>
#include <string>

namespace game {

// A skeletal node from a skeleton file and an atlas file, through the cache of the current engine.
eng::Ptr<eng::SkeletonNode> createSkeleton(const std::string& skeletonFile, const std::string& atlasFile,
                                           float scale = 1);

// The table of one engine. It hangs on the Engine (Engine::extension), so in the game it lives exactly
// as long as the process, and every test's fresh engine starts with an empty one.
class SkeletonCache final : public eng::Engine::Extension {
  public:
    static constexpr int kSlots = 200;
    static constexpr int kFirstListKey = 1000;

    // The cache of the current engine.
    static SkeletonCache& current();

    // The launch's reset of the store bookkeeping: clears the flag of every atlas listed since the last
    // reset, then writes "SpineIndex" = 1, "IsAppOpenFirsTime_Spine" = false, "SpineResetData" = 1000.
    static void resetBookkeeping(eng::SettingsStore& store);

    eng::Ptr<eng::SkeletonNode> create(eng::SettingsStore& store, const std::string& skeletonFile,
                                       const std::string& atlasFile, float scale);

    // The data in a slot (null when empty or out of range), and how many slots are filled.
    std::shared_ptr<const eng::SkeletonData> dataInSlot(int slot) const;
    int cachedCount() const;
    // Empties the table (the store is left alone).
    void clear();

  private:
    struct Slot {
        std::string atlasFile;
        std::shared_ptr<const eng::SkeletonData> data;
    };

    std::shared_ptr<const eng::SkeletonData> cachedData(eng::SettingsStore& store,
                                                        const std::string& atlasFile) const;
    void remember(eng::SettingsStore& store, const std::string& atlasFile,
                  const std::shared_ptr<const eng::SkeletonData>& data);

    std::array<Slot, kSlots> slots_;
    bool reportedFull_ = false;
};

// Settings keys of the cache.
std::string spineDataFlagKey(const std::string& atlasFile);
std::string spineDataIndexKey(const std::string& atlasFile);

} // namespace game
