#pragma once
// SkeletonData: a skeleton file and its atlas, parsed (formats in docs/asset-formats.md).
//
// Everything here is plain data, immutable once parsed and shared by every node built on it. Indices
// tie the parts together (a slot's bone, an attachment's region); -1 means "none". The loader's scale
// is already applied to every length (bone offsets, translations, attachment boxes).
//
// Parsing is strict about structure: a file that is not what the format says (wrong types, a parent
// that is missing or comes after its child, two bones of one name, keys out of order, numbers that do
// not fit a float) gives an error and no data. Things the runtime can live without (an attachment
// whose region the atlas lacks, a timeline for an unknown bone, a curve it does not know) are skipped
// and reported as notes.
//
// Atlas regions: `xy` is the top-left corner in the page (pixels, y down) and `size` the picture's own
// size. `rotate: true` means the picture is stored turned 90° clockwise, covering size.y × size.x page
// pixels. A trimmed picture has `orig` (its size before trimming) and `offset` (where the stored part
// lies in that box, from the bottom-left corner). A region that cannot be read, or does not fit a page
// whose size is given, is dropped and noted.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class Curve { Linear, Stepped };
enum class SlotBlend { Normal, Additive };

struct SkeletonColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct BoneData {
    std::string name;
    int parent = -1; // always an earlier bone
    float x = 0, y = 0;
    float rotation = 0; // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

struct AtlasPage {
    std::string name; // the picture's name as the atlas writes it
    std::string file; // what to load: a bare name of the pack or a path beside the atlas
    int width = 0, height = 0;
    bool premultiplied = false;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
    int origWidth = 0, origHeight = 0;
    int offsetX = 0, offsetY = 0;
};

struct AtlasData {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    // The region of that name, or -1.
    int findRegion(std::string_view wanted) const;
};

struct AttachmentData {
    std::string name;
    int region = -1; // -1: the atlas lacks it, nothing is drawn
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    SkeletonColor color;
    SlotBlend blend = SlotBlend::Normal;
    std::vector<AttachmentData> attachments;
    int setupAttachment = -1; // index into attachments
    // The attachment of that name, or -1.
    int findAttachment(std::string_view wanted) const;
};

// A key of a curve timeline: rotate uses value[0], translate and scale value[0..1], colour value[0..3].
struct CurveKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
    Curve curve = Curve::Linear; // the way from this key to the next
};

struct AttachmentKey {
    float time = 0;
    int attachment = -1; // -1 hides
};

enum class BoneProperty { Rotate, Translate, Scale };

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    std::vector<CurveKey> keys; // never empty, sorted by time
};

struct SlotColorTimeline {
    int slot = 0;
    std::vector<CurveKey> keys;
};

struct SlotAttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

struct AnimationData {
    std::string name;
    float duration = 0; // the last key over all timelines
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<SlotAttachmentTimeline> attachments;
};

struct SkeletonData {
    std::string name; // the skeleton file it came from
    float width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;           // in draw order
    std::vector<AnimationData> animations; // in file order
    AtlasData atlas;

    bool empty() const { return bones.empty() && animations.empty(); }
    // Lookups by exact name; -1 or null when absent.
    int findBone(std::string_view wanted) const;
    int findSlot(std::string_view wanted) const;
    const AnimationData* findAnimation(std::string_view wanted) const;
};

struct AtlasParseResult {
    AtlasData atlas;
    std::string error;              // empty on success
    std::vector<std::string> notes; // regions skipped
};

struct SkeletonParseResult {
    std::shared_ptr<SkeletonData> data; // null on error
    std::string error;
    std::vector<std::string> notes; // what was skipped
};

// Parses the text of an atlas. Page files are left as the atlas names them.
AtlasParseResult parseAtlas(std::string_view text);
// Parses the text of a skeleton file against its atlas; `scale` multiplies every length.
SkeletonParseResult parseSkeleton(std::string_view json, const AtlasData& atlas, float scale);

} // namespace eng
