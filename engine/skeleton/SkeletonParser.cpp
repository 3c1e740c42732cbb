/*
 * Turns the JSON text of a skeleton, together with an atlas already parsed, into a SkeletonData
 * whose parts refer to each other by index. parseSkeleton parses the text and hands the tree to a
 * Parser, which reads bones, slots, attachments, setup attachments and animations in that order,
 * because each step looks up names that earlier steps put in the index maps. Malformed content
 * throws FormatError and the whole result is dropped. Content that is well formed but unknown or
 * unsupported only adds a note and is skipped or replaced by a plainer form. The find methods at
 * the end look up names in the finished data.
 */
#include "engine/skeleton/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <unordered_map>

namespace eng {

namespace {

using Json = nlohmann::ordered_json;

// Thrown inside the parser only; parseSkeleton turns it into an error text.
struct FormatError {
    // Already carries the place in the file, for example "bones[2]: a bone needs a name", so it
    // can be shown as it stands.
    std::string message;
};

// Never returns, so callers can use the value they have just checked without an else branch.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw FormatError{where + ": " + what};
}

const char* typeName(const Json& v) {
    return v.type_name();
}

// An explicit null counts the same as a missing key. contains() is also false on a value that is
// not an object, so at() is reached only when the key exists.
bool absent(const Json& obj, const char* key) {
    return !obj.contains(key) || obj.at(key).is_null();
}

float toFloat(const Json& v, const std::string& where) {
    if (!v.is_number())
        fail(where, std::string("expected a number, found ") + typeName(v));
    double d = v.get<double>();
    // The range is checked while the value is still a double, since converting one beyond the
    // float range is undefined. For example 1e39 is a fine double but exceeds FLT_MAX, about
    // 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
        fail(where, "the number does not fit");
    return static_cast<float>(d);
}

// The fallback stands in only for a missing or null key; a value of the wrong type fails instead
// of being replaced.
float number(const Json& obj, const char* key, float fallback, const std::string& where) {
    if (absent(obj, key))
        return fallback;
    return toFloat(obj.at(key), where + "." + key);
}

// Nothing is converted: a bare 5 where a name belongs is an error, not the text "5".
std::string text(const Json& obj, const char* key, const std::string& fallback, const std::string& where) {
    if (absent(obj, key))
        return fallback;
    const Json& v = obj.at(key);
    if (!v.is_string())
        fail(where + "." + key, std::string("expected a string, found ") + typeName(v));
    return v.get<std::string>();
}

// Returns a null value when the key is missing, so callers can loop over the result or ask its
// size without a check: null iterates as empty and has size 0.
const Json& member(const Json& obj, const char* key, Json::value_t type, const std::string& where) {
    // Static because the function returns a reference to it, which must outlive the call.
    static const Json kNull;
    if (absent(obj, key))
        return kNull;
    const Json& v = obj.at(key);
    if (v.type() != type)
        fail(where + "." + key, std::string("expected ") + Json(type).type_name() + ", found " + typeName(v));
    return v;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Out of the range of real digits, so the caller must test for it before combining two digits.
    return -1;
}

// "RRGGBBAA" (or "RRGGBB", opaque).
SkeletonColor parseColor(const std::string& hex, const std::string& where) {
    if (hex.size() != 8 && hex.size() != 6)
        fail(where, "expected a colour RRGGBBAA, found \"" + hex + "\"");
    // Alpha starts at 1 and six digits fill only the first three channels, which makes the short
    // form opaque.
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            fail(where, "expected a colour RRGGBBAA, found \"" + hex + "\"");
        // Two digits make one byte, scaled to 0 … 1. "ff800040" gives 255, 128, 0 and 64, so about
        // 1, 0.502, 0 and 0.251.
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

// Counts from zero, as the file's arrays do: the fourth bone is "bones[3]".
std::string index(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// Serves a single parse: the index maps start empty and fill as the sections are read. It writes
// straight into the result it was given, so after a throw that result is half filled and the
// caller must discard it.
class Parser {
  public:
    Parser(const AtlasData& atlas, float scale, SkeletonParseResult& result)
        : atlas_(atlas), scale_(scale), data_(*result.data), notes_(result.notes) {}

    void parse(const Json& root) {
        if (!root.is_object())
            fail("the file", std::string("expected an object, found ") + typeName(root));
        // The atlas is kept with the skeleton because attachments store only an index into its
        // list of regions.
        data_.atlas = atlas_;
        for (size_t i = 0; i < atlas_.regions.size(); ++i)
            regionIndex_.emplace(atlas_.regions[i].name, static_cast<int>(i));
        parseHeader(member(root, "skeleton", Json::value_t::object, "skeleton"));
        parseBones(member(root, "bones", Json::value_t::array, "bones"));
        parseSlots(member(root, "slots", Json::value_t::array, "slots"));
        parseAttachments(member(root, "attachments", Json::value_t::object, "attachments"));
        // The slots are visited a second time because a slot names its setup attachment before the
        // attachments have been read.
        resolveSetupAttachments(member(root, "slots", Json::value_t::array, "slots"));
        parseAnimations(member(root, "animations", Json::value_t::object, "animations"));
    }

  private:
    void note(std::string what) { notes_.push_back(std::move(what)); }

    // A length of the file, times the loader's scale.
    float length(const Json& obj, const char* key, float fallback, const std::string& where) const {
        // The fallback is scaled too, so it must be given in the file's units. The product is
        // checked again since two finite numbers can overflow: 1e38 times 10 does not fit a float.
        float value = number(obj, key, fallback, where) * scale_;
        if (!std::isfinite(value))
            fail(where + "." + key, "the number does not fit once scaled");
        return value;
    }

    void parseHeader(const Json& header) {
        if (header.is_null())
            return;
        data_.width = length(header, "width", 0, "skeleton");
        data_.height = length(header, "height", 0, "skeleton");
    }

    void parseBones(const Json& bones) {
        // True for a missing list as well as for an empty one. At least one bone is needed because
        // each slot must hang on a bone.
        if (bones.empty())
            fail("bones", "the skeleton has no bones");
        for (size_t i = 0; i < bones.size(); ++i) {
            std::string where = index("bones", i);
            const Json& b = bones[i];
            if (!b.is_object())
                fail(where, std::string("expected an object, found ") + typeName(b));
            BoneData bone;
            bone.name = text(b, "name", "", where);
            if (bone.name.empty())
                fail(where, "a bone needs a name");
            if (boneIndex_.count(bone.name))
                fail(where, "a second bone named \"" + bone.name + "\"");
            std::string parent = text(b, "parent", "", where);
            if (!parent.empty()) {
                // The bone itself is not in the map yet, so a parent is always an earlier bone.
                // That rules out cycles and keeps each parent's index below its child's, letting
                // one forward pass over the list meet parents first.
                auto it = boneIndex_.find(parent);
                if (it == boneIndex_.end())
                    fail(where, "the parent \"" + parent + "\" is not a bone listed before it");
                bone.parent = it->second;
            }
            bone.x = length(b, "x", 0, where);
            bone.y = length(b, "y", 0, where);
            // Angles and scale factors have no length, so the loader's scale is not applied to
            // them.
            bone.rotation = number(b, "rotation", 0, where);
            bone.scaleX = number(b, "scaleX", 1, where);
            bone.scaleY = number(b, "scaleY", 1, where);
            // Must come before the push_back: the current size is the index this bone will get,
            // and the name is moved away with the bone on the next line.
            boneIndex_.emplace(bone.name, static_cast<int>(data_.bones.size()));
            data_.bones.push_back(std::move(bone));
        }
    }

    void parseSlots(const Json& slots) {
        for (size_t i = 0; i < slots.size(); ++i) {
            std::string where = index("slots", i);
            const Json& s = slots[i];
            if (!s.is_object())
                fail(where, std::string("expected an object, found ") + typeName(s));
            SlotData slot;
            slot.name = text(s, "name", "", where);
            if (slot.name.empty())
                fail(where, "a slot needs a name");
            if (slotIndex_.count(slot.name))
                fail(where, "a second slot named \"" + slot.name + "\"");
            std::string bone = text(s, "bone", "", where);
            // A slot that names no bone searches for "" and fails here, because parseBones refuses
            // empty names.
            auto it = boneIndex_.find(bone);
            if (it == boneIndex_.end())
                fail(where, "the bone \"" + bone + "\" does not exist");
            slot.bone = it->second;
            slot.color = parseColor(text(s, "color", "ffffffff", where), where + ".color");
            std::string blend = text(s, "blend", "normal", where);
            // An unknown blend mode is reported but keeps the slot, which stays at its default
            // mode.
            if (blend == "additive")
                slot.blend = SlotBlend::Additive;
            else if (blend != "normal")
                note("slot " + slot.name + " drawn with normal blending instead of " + blend);
            slotIndex_.emplace(slot.name, static_cast<int>(data_.slots.size()));
            data_.slots.push_back(std::move(slot));
        }
    }

    void parseAttachments(const Json& bySlot) {
        for (const auto& [slotName, attachments] : bySlot.items()) {
            std::string where = "attachments." + slotName;
            if (!attachments.is_object())
                fail(where, std::string("expected an object, found ") + typeName(attachments));
            auto slot = slotIndex_.find(slotName);
            if (slot == slotIndex_.end()) {
                // Reported and passed over, so leftovers of a removed slot do not cost the whole
                // skeleton.
                note("attachments of the unknown slot " + slotName);
                continue;
            }
            // The reference into data_.slots stays valid because no slot is added after
            // parseSlots.
            for (const auto& [name, a] : attachments.items())
                parseAttachment(data_.slots[slot->second], name, a, where + "." + name);
        }
    }

    void parseAttachment(SlotData& slot, const std::string& name, const Json& a, const std::string& where) {
        if (!a.is_object())
            fail(where, std::string("expected an object, found ") + typeName(a));
        std::string type = text(a, "type", "region", where);
        if (type != "region") {
            // The attachment is not stored, so a slot or key that names it later finds nothing and
            // adds a note of its own.
            note("attachment " + name + " of type " + type);
            return;
        }
        AttachmentData attachment;
        attachment.name = name;
        // Without a "region" key the attachment's own name is the region's name.
        std::string region = text(a, "region", name, where);
        auto it = regionIndex_.find(region);
        float regionWidth = 0, regionHeight = 0;
        if (it != regionIndex_.end()) {
            attachment.region = it->second;
            regionWidth = static_cast<float>(atlas_.regions[it->second].origWidth);
            regionHeight = static_cast<float>(atlas_.regions[it->second].origHeight);
        } else {
            // The attachment is still stored, without a region index, so names that refer to it
            // resolve. Its size then comes from the file, or is 0.
            note("region " + region + " (missing from the atlas)");
        }
        attachment.x = length(a, "x", 0, where);
        attachment.y = length(a, "y", 0, where);
        attachment.rotation = number(a, "rotation", 0, where);
        attachment.scaleX = number(a, "scaleX", 1, where);
        attachment.scaleY = number(a, "scaleY", 1, where);
        // The region's size is only the fallback and goes through the same scaling. A region 100
        // by 50 loaded at scale 0.5 gives 50 by 25 when the file states no size.
        attachment.width = length(a, "width", regionWidth, where);
        attachment.height = length(a, "height", regionHeight, where);
        slot.attachments.push_back(std::move(attachment));
    }

    void resolveSetupAttachments(const Json& slots) {
        for (size_t i = 0; i < data_.slots.size(); ++i) {
            SlotData& slot = data_.slots[i];
            // The JSON list and data_.slots line up index for index, because parseSlots adds one
            // slot per entry or fails.
            std::string name = text(slots[i], "attachment", "", index("slots", i));
            if (name.empty())
                continue;
            // Becomes -1 when the name is not defined, which is noted while the slot itself stays.
            slot.setupAttachment = slot.findAttachment(name);
            if (slot.setupAttachment < 0)
                note("attachment " + name + " of slot " + slot.name + " (not defined)");
        }
    }

    // The ordered JSON type keeps object members in the order they were written, so the animations
    // are stored in file order.
    void parseAnimations(const Json& animations) {
        for (const auto& [name, a] : animations.items()) {
            std::string where = "animations." + name;
            if (!a.is_object())
                fail(where, std::string("expected an object, found ") + typeName(a));
            AnimationData animation;
            animation.name = name;
            parseBoneTimelines(animation, member(a, "bones", Json::value_t::object, where), where + ".bones");
            parseSlotTimelines(animation, member(a, "slots", Json::value_t::object, where), where + ".slots");
            data_.animations.push_back(std::move(animation));
        }
    }

    // Checks the key list and its times; returns the last key's time (0 for an empty list).
    float checkKeys(const Json& keys, const std::string& where, AnimationData& animation) {
        if (!keys.is_array())
            fail(where, std::string("expected an array, found ") + typeName(keys));
        float last = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string at = index(where, i);
            if (!keys[i].is_object())
                fail(at, std::string("expected an object, found ") + typeName(keys[i]));
            // A key without a time is at 0, so after a key with a later time it fails the order
            // check below.
            float time = number(keys[i], "time", 0, at);
            if (time < 0)
                fail(at, "a key before time 0");
            // Equal times are allowed: 0, 0.5, 0.5, 1 passes, while 0, 0.5, 0.4 fails.
            if (i > 0 && time < last)
                fail(at, "keys out of time order");
            last = time;
        }
        // The longest timeline decides. With rotation keys ending at 0.8 and colour keys at 1.2,
        // the duration is 1.2.
        animation.duration = std::max(animation.duration, last);
        return last;
    }

    // Only a missing curve, "linear" and "stepped" are taken silently. Anything else, such as an
    // array of numbers, becomes linear with a note.
    Curve curve(const Json& key, const std::string& where) {
        if (absent(key, "curve"))
            return Curve::Linear;
        const Json& c = key.at("curve");
        if (c.is_string() && c.get<std::string>() == "stepped")
            return Curve::Stepped;
        if (!(c.is_string() && c.get<std::string>() == "linear"))
            note(where + ": a curve drawn as linear");
        return Curve::Linear;
    }

    // names and defaults run in parallel and must hold at least `components` entries. checkKeys
    // has to run first: number() would silently give defaults for a key that is not an object.
    std::vector<CurveKey> curveKeys(const Json& keys, const std::string& where, int components,
                                    const char* const* names, const float* defaults, bool lengths) {
        std::vector<CurveKey> out;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string at = index(where, i);
            CurveKey key;
            key.time = number(keys[i], "time", 0, at);
            // `lengths` is set for translation only. At scale 0.5 a translate x of 10 becomes 5,
            // while a scale x of 2 stays 2.
            for (int c = 0; c < components; ++c)
                key.value[c] = lengths ? length(keys[i], names[c], defaults[c], at)
                                       : number(keys[i], names[c], defaults[c], at);
            key.curve = curve(keys[i], at);
            out.push_back(key);
        }
        return out;
    }

    void parseBoneTimelines(AnimationData& animation, const Json& bones, const std::string& where) {
        static const char* const kAngle[] = {"angle"};
        static const char* const kXY[] = {"x", "y"};
        static const float kZero[] = {0, 0};
        static const float kOne[] = {1, 1};
        for (const auto& [boneName, timelines] : bones.items()) {
            std::string at = where + "." + boneName;
            if (!timelines.is_object())
                fail(at, std::string("expected an object, found ") + typeName(timelines));
            auto bone = boneIndex_.find(boneName);
            // Noted once per bone, but the timelines below are still read, so malformed keys fail
            // the file even for an unknown bone.
            if (bone == boneIndex_.end())
                note(animation.name + ": timelines of the unknown bone " + boneName);
            for (const auto& [kind, keys] : timelines.items()) {
                std::string keysAt = at + "." + kind;
                // Runs before the kind and the bone are considered, so a timeline that is then
                // skipped still counts towards the duration.
                checkKeys(keys, keysAt, animation);
                BoneTimeline timeline;
                if (kind == "rotate") {
                    timeline.property = BoneProperty::Rotate;
                    timeline.keys = curveKeys(keys, keysAt, 1, kAngle, kZero, false);
                } else if (kind == "translate") {
                    timeline.property = BoneProperty::Translate;
                    timeline.keys = curveKeys(keys, keysAt, 2, kXY, kZero, true);
                } else if (kind == "scale") {
                    timeline.property = BoneProperty::Scale;
                    timeline.keys = curveKeys(keys, keysAt, 2, kXY, kOne, false);
                } else {
                    note(animation.name + ": the " + kind + " timeline of bone " + boneName);
                    continue;
                }
                // Stored timelines therefore have a valid bone index and at least one key.
                if (bone == boneIndex_.end() || timeline.keys.empty())
                    continue;
                timeline.bone = bone->second;
                animation.bones.push_back(std::move(timeline));
            }
        }
    }

    // Follows parseBoneTimelines: unknown slots and kinds are noted, and timelines without keys
    // are left out.
    void parseSlotTimelines(AnimationData& animation, const Json& slots, const std::string& where) {
        for (const auto& [slotName, timelines] : slots.items()) {
            std::string at = where + "." + slotName;
            if (!timelines.is_object())
                fail(at, std::string("expected an object, found ") + typeName(timelines));
            auto slot = slotIndex_.find(slotName);
            if (slot == slotIndex_.end())
                note(animation.name + ": timelines of the unknown slot " + slotName);
            for (const auto& [kind, keys] : timelines.items()) {
                std::string keysAt = at + "." + kind;
                checkKeys(keys, keysAt, animation);
                if (kind == "color") {
                    SlotColorTimeline timeline;
                    timeline.keys = colorKeys(keys, keysAt);
                    // The colours were parsed before this test, so a bad colour is an error even
                    // when the slot is unknown.
                    if (slot != slotIndex_.end() && !timeline.keys.empty()) {
                        timeline.slot = slot->second;
                        animation.colors.push_back(std::move(timeline));
                    }
                } else if (kind == "attachment") {
                    // Has to leave before attachmentKeys, which needs the slot's own attachment
                    // list to resolve names.
                    if (slot == slotIndex_.end())
                        continue;
                    SlotAttachmentTimeline timeline;
                    timeline.slot = slot->second;
                    timeline.keys = attachmentKeys(data_.slots[slot->second], keys, keysAt, animation.name);
                    if (!timeline.keys.empty())
                        animation.attachments.push_back(std::move(timeline));
                } else {
                    note(animation.name + ": the " + kind + " timeline of slot " + slotName);
                }
            }
        }
    }

    // A key without a colour is opaque white. Red, green, blue and alpha take the four values in
    // that order.
    std::vector<CurveKey> colorKeys(const Json& keys, const std::string& where) {
        std::vector<CurveKey> out;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string at = index(where, i);
            CurveKey key;
            key.time = number(keys[i], "time", 0, at);
            SkeletonColor c = parseColor(text(keys[i], "color", "ffffffff", at), at + ".color");
            key.value[0] = c.r;
            key.value[1] = c.g;
            key.value[2] = c.b;
            key.value[3] = c.a;
            key.curve = curve(keys[i], at);
            out.push_back(key);
        }
        return out;
    }

    std::vector<AttachmentKey> attachmentKeys(const SlotData& slot, const Json& keys,
                                              const std::string& where, const std::string& animation) {
        std::vector<AttachmentKey> out;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string at = index(where, i);
            AttachmentKey key;
            key.time = number(keys[i], "time", 0, at);
            std::string name = text(keys[i], "name", "", at);
            // A key with a missing, null or empty name skips the lookup and draws no note; it is a
            // legitimate key without an attachment name.
            if (!name.empty()) {
                key.attachment = slot.findAttachment(name);
                // The key is kept with -1, so its time still takes part in the timeline.
                if (key.attachment < 0)
                    note(animation + ": attachment " + name + " of slot " + slot.name + " (not defined)");
            }
            out.push_back(key);
        }
        return out;
    }

    // The parser holds references, so the atlas and the result must outlive it.
    const AtlasData& atlas_;
    float scale_;
    SkeletonData& data_;
    std::vector<std::string>& notes_;
    // Names to positions in the bone, slot and region lists. They are needed only during parsing
    // and spare a linear search for each reference.
    std::unordered_map<std::string, int> boneIndex_, slotIndex_, regionIndex_;
};

} // namespace

// An exact, case-sensitive match that returns the first hit, or -1. The index is specific to this
// slot.
int SlotData::findAttachment(std::string_view wanted) const {
    for (size_t i = 0; i < attachments.size(); ++i) {
        if (attachments[i].name == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findBone(std::string_view wanted) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlot(std::string_view wanted) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into the animations vector, so it is valid only while this data exists and
// that vector is unchanged.
const AnimationData* SkeletonData::findAnimation(std::string_view wanted) const {
    for (const auto& animation : animations) {
        if (animation.name == wanted)
            return &animation;
    }
    return nullptr;
}

// On success `data` is set and `notes` lists what was passed over; on failure `error` holds the
// reason and `data` stays unset.
SkeletonParseResult parseSkeleton(std::string_view json, const AtlasData& atlas, float scale) {
    SkeletonParseResult result;
    if (json.empty()) {
        result.error = "the file is empty";
        return result;
    }
    Json root;
    try {
        root = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& e) {
        // The library's text names the line and column, which is what a person fixing the file needs.
        result.error = std::string("the file is not valid JSON: ") + e.what();
        return result;
    }
    // An infinite or NaN scale would make the length checks fail, so it counts as 1. Zero and
    // negative values are used as given.
    if (!std::isfinite(scale))
        scale = 1;
    // Made only once the text is valid JSON, and before the Parser, whose constructor dereferences
    // it.
    result.data = std::make_shared<SkeletonData>();
    try {
        Parser(atlas, scale, result).parse(root);
    } catch (const FormatError& e) {
        // Drops the half-built skeleton along with its notes, so a caller sees either a complete
        // result or just the error.
        result.data.reset();
        result.notes.clear();
        result.error = e.message;
    } catch (const Json::exception& e) {
        // Errors the JSON library raises while the tree is being read end the same way as the
        // parser's own.
        result.data.reset();
        result.notes.clear();
        result.error = e.what();
    }
    return result;
}

} // namespace eng
