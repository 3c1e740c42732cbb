/*
 * Keeps parsed skeleton data in a table in memory while the settings store holds the flags and
 * slot numbers that lead to it. create() first asks cachedData(), which accepts an entry only if
 * store and table agree; otherwise it parses the files and remember() records the result in both.
 * Because the store can outlast the table, resetBookkeeping() uses the stored list of atlas names
 * to find the flags it must clear.
 */
#include "game/app/SkeletonCache.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace game {

namespace {

const char* const kLogTag = "SkeletonCache";
const char* const kSpineIndexKey = "SpineIndex";
const char* const kSpineResetDataKey = "SpineResetData";
const char* const kFirstTimeKey = "IsAppOpenFirsTime_Spine";

// Each list entry stands for one filled slot, so a list longer than the table can only come from a
// damaged store; the reset stops there rather than walk an endless list.
constexpr int kMaxListEntries = SkeletonCache::kSlots - 1;

void writeBool(eng::SettingsStore& store, const std::string& key, bool value) {
    store.setBool(key, value);
    store.flush();
}

void writeInt(eng::SettingsStore& store, const std::string& key, int value) {
    store.setInt(key, value);
    store.flush();
}

void writeString(eng::SettingsStore& store, const std::string& key, const std::string& value) {
    store.setString(key, value);
    store.flush();
}

} // namespace

std::string spineDataFlagKey(const std::string& atlasFile) {
    return "SpineDataFlag_" + atlasFile;
}

std::string spineDataIndexKey(const std::string& atlasFile) {
    return "SpineDataIndexNumber_" + atlasFile;
}

eng::Ptr<eng::SkeletonNode> createSkeleton(const std::string& skeletonFile, const std::string& atlasFile,
                                           float scale) {
    return SkeletonCache::current().create(eng::Engine::get().settings(), skeletonFile, atlasFile, scale);
}

SkeletonCache& SkeletonCache::current() {
    return eng::Engine::get().extension<SkeletonCache>();
}

void SkeletonCache::resetBookkeeping(eng::SettingsStore& store) {
    // With a stored counter of 1003 this visits keys 1000 to 1002; an unset counter reads 0 and
    // the loop does nothing. The cap makes 1198 the last possible key.
    for (int i = kFirstListKey; i < store.getInt(kSpineResetDataKey) && i < kFirstListKey + kMaxListEntries;
         ++i) {
        std::string atlasFile = store.getString(std::to_string(i));
        writeBool(store, spineDataFlagKey(atlasFile), false);
    }
    writeInt(store, kSpineIndexKey, 1);
    writeBool(store, kFirstTimeKey, false);
    // Written last, after the flags are cleared: if the process stops partway, the old counter
    // still covers the whole list and the next reset can go through it again.
    writeInt(store, kSpineResetDataKey, kFirstListKey);
}

eng::Ptr<eng::SkeletonNode> SkeletonCache::create(eng::SettingsStore& store, const std::string& skeletonFile,
                                                  const std::string& atlasFile, float scale) {
    // On a hit the skeleton file name is not consulted either; only the atlas name selects the
    // data.
    if (auto data = cachedData(store, atlasFile))
        return eng::SkeletonNode::createWithData(data);
    auto data = eng::loadSkeletonData(skeletonFile, atlasFile, scale);
    auto node = eng::SkeletonNode::createWithData(data);
    remember(store, atlasFile, data);
    return node;
}

std::shared_ptr<const eng::SkeletonData> SkeletonCache::cachedData(eng::SettingsStore& store,
                                                                   const std::string& atlasFile) const {
    if (!store.getBool(spineDataFlagKey(atlasFile)))
        return nullptr;
    int slot = store.getInt(spineDataIndexKey(atlasFile));
    // The range test must come first because it protects the array access. The name test catches a
    // stored slot number, say 3, that another atlas occupies in this process.
    if (slot < 1 || slot >= kSlots || slots_[slot].atlasFile != atlasFile)
        return nullptr; // a flag left over from another process: parse again
    return slots_[slot].data;
}

void SkeletonCache::remember(eng::SettingsStore& store, const std::string& atlasFile,
                             const std::shared_ptr<const eng::SkeletonData>& data) {
    // A store that never saw a launch reads 0 for both counters; the table and the list still start
    // at their first entries.
    int slot = std::max(1, store.getInt(kSpineIndexKey));
    // Slots 1 to 199 are usable. Leaving before any write keeps the store free of flags for
    // atlases that have no slot, and the warning is given once until clear().
    if (slot >= kSlots) {
        if (!reportedFull_) {
            eng::log::warn(kLogTag, "the skeleton table is full (", kSlots - 1, " atlases); ", atlasFile,
                           " and any further atlas are parsed afresh for every node");
            reportedFull_ = true;
        }
        return;
    }
    // For the first atlas after a reset this fills slot 1, moves the next free slot to 2, lists
    // the name under key 1000 and moves the list counter to 1001.
    writeBool(store, spineDataFlagKey(atlasFile), true);
    slots_[slot] = Slot{atlasFile, data};
    writeInt(store, spineDataIndexKey(atlasFile), slot);
    writeInt(store, kSpineIndexKey, slot + 1);
    // An atlas that is cached again is listed again; the reset then just clears the same flag
    // twice.
    int entry = std::max(kFirstListKey, store.getInt(kSpineResetDataKey));
    writeString(store, std::to_string(entry), atlasFile);
    writeInt(store, kSpineResetDataKey, entry + 1);
}

// Slot 0 passes the range check but is never filled, so it also gives null.
std::shared_ptr<const eng::SkeletonData> SkeletonCache::dataInSlot(int slot) const {
    if (slot < 0 || slot >= kSlots)
        return nullptr;
    return slots_[slot].data;
}

int SkeletonCache::cachedCount() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.data != nullptr; }));
}

// Flags left in the store do no harm, since the emptied slots no longer match their atlas names.
// Slot numbering continues from the stored index, not from 1, unless the bookkeeping is reset too.
void SkeletonCache::clear() {
    slots_ = {};
    reportedFull_ = false;
}

} // namespace game
