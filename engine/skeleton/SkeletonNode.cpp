#include "engine/skeleton/SkeletonNode.h"

#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>

namespace eng {

namespace {

struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotPose {
    SkeletonColor color;
    int attachment = -1;
};

struct TrackEntry {
    const AnimationData* animation = nullptr;
    bool loop = false;
    double delay = 0; // queued entries: seconds after the previous one ends
    double time = 0;  // seconds since the entry started
    double end = 0;   // when a successor waits: the moment (in `time`) this entry ends

    double duration() const { return animation->duration; }
    bool finished() const { return !loop && time >= duration(); }
    // The moment of the animation that is shown.
    float poseTime() const {
        double d = duration();
        if (d <= 0)
            return 0;
        return static_cast<float>(loop ? std::fmod(time, d) : std::min(time, d));
    }
};

struct Track {
    std::optional<TrackEntry> current; // playing, or waiting for its successor
    std::optional<TrackEntry> held;    // a finished animation whose last pose stays
    std::deque<TrackEntry> queue;
    double idle = 0; // with no current entry: seconds the queue's front has waited
};

// Non-finite or negative times count as 0.
double sanitizeTime(double t) {
    return std::isfinite(t) && t > 0 ? t : 0;
}

// Where a running entry ends once another one is queued behind it: a non-looping entry at its end, a
// looping one at the end of the cycle it plays now (its first cycle if it has just started).
double endOfCurrentCycle(const TrackEntry& entry) {
    double d = entry.duration();
    if (!entry.loop)
        return d;
    if (d <= 0)
        return entry.time;
    return std::max(d, std::ceil(entry.time / d) * d);
}

// Makes the queue's front the playing entry.
void startNext(Track& t) {
    TrackEntry next = t.queue.front();
    t.queue.pop_front();
    next.time = 0;
    if (!t.queue.empty())
        next.end = next.duration(); // queued behind it from the start: it ends after its first cycle
    t.current = next;
    t.held.reset();
}

void advanceTrack(Track& t, double dt) {
    // One large step may run through several short entries: every pass starts the next one or returns.
    for (;;) {
        if (t.current) {
            TrackEntry& cur = *t.current;
            cur.time += dt;
            dt = 0;
            if (!t.queue.empty()) {
                double startAt = cur.end + t.queue.front().delay;
                if (cur.time < startAt)
                    return;
                double overshoot = cur.time - startAt;
                startNext(t);
                dt = overshoot;
                continue;
            }
            if (cur.finished()) {
                t.held = cur;
                t.current.reset();
            }
            return;
        }
        if (t.queue.empty())
            return;
        t.idle += dt;
        dt = 0;
        double wait = t.queue.front().delay;
        if (t.idle < wait)
            return;
        double overshoot = t.idle - wait;
        t.idle = 0;
        startNext(t);
        dt = overshoot;
    }
}

AffineTransform localTransform(float x, float y, float ccwDegrees, float sx, float sy) {
    float r = degreesToRadians(ccwDegrees);
    float c = std::cos(r), s = std::sin(r);
    return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

AffineTransform translation(float x, float y) {
    return {1, 0, 0, 1, x, y};
}

bool isFinite(const AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

// The value of a curve timeline at `time`: the first key's value before it, the last key's after it.
const float* sampleInto(const std::vector<CurveKey>& keys, float time, float* out, int components) {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const CurveKey& key) { return t < key.time; });
    if (next == keys.begin())
        return keys.front().value;
    if (next == keys.end())
        return keys.back().value;
    const CurveKey& from = *(next - 1);
    if (from.curve == Curve::Stepped)
        return from.value;
    float f = (time - from.time) / (next->time - from.time);
    for (int i = 0; i < components; ++i)
        out[i] = from.value[i] + (next->value[i] - from.value[i]) * f;
    return out;
}

int sampleAttachment(const std::vector<AttachmentKey>& keys, float time) {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AttachmentKey& key) { return t < key.time; });
    return next == keys.begin() ? keys.front().attachment : (next - 1)->attachment;
}

uint8_t toByte(float unit) {
    return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

BlendMode blendOf(const SlotData& slot, const AtlasPage& page) {
    if (slot.blend == SlotBlend::Additive)
        return BlendMode::Additive;
    return page.premultiplied ? BlendMode::Premultiplied : BlendMode::Normal;
}

// Poses bones and slots as the animation has them at `time`; what it does not key stays.
void applyAnimation(const SkeletonData& data, const AnimationData& animation, float time,
                    std::vector<BonePose>& bones, std::vector<SlotPose>& slots) {
    float buffer[4];
    for (const BoneTimeline& timeline : animation.bones) {
        const BoneData& setup = data.bones[timeline.bone];
        BonePose& bone = bones[timeline.bone];
        const float* v = sampleInto(timeline.keys, time, buffer, 2);
        switch (timeline.property) {
        case BoneProperty::Rotate:
            bone.rotation = setup.rotation + v[0];
            break;
        case BoneProperty::Translate:
            bone.x = setup.x + v[0];
            bone.y = setup.y + v[1];
            break;
        case BoneProperty::Scale:
            bone.scaleX = setup.scaleX * v[0];
            bone.scaleY = setup.scaleY * v[1];
            break;
        }
    }
    for (const SlotColorTimeline& timeline : animation.colors) {
        const float* v = sampleInto(timeline.keys, time, buffer, 4);
        slots[timeline.slot].color = {v[0], v[1], v[2], v[3]};
    }
    for (const SlotAttachmentTimeline& timeline : animation.attachments)
        slots[timeline.slot].attachment = sampleAttachment(timeline.keys, time);
}

// The box of an attachment in its bone's space: centred on its (x, y), rotated and scaled there.
AffineTransform attachmentTransform(const AttachmentData& a) {
    return localTransform(a.x, a.y, a.rotation, a.scaleX, a.scaleY) *
           translation(-a.width / 2, -a.height / 2);
}

// Draws a region on the attachment's box (0, 0, width, height); a trimmed picture covers only the part
// of the box it was cut from.
void drawRegion(Renderer& renderer, Texture& texture, BlendMode blend, const AtlasRegion& region,
                const AttachmentData& a, const AffineTransform& box, Color4B tint) {
    if (texture.isPlaceholder()) {
        Rect whole{0, 0, static_cast<float>(texture.getPixelsWide()),
                   static_cast<float>(texture.getPixelsHigh())};
        renderer.addQuad(&texture, blend, whole, {a.width, a.height}, box, tint);
        return;
    }
    float kx = a.width / static_cast<float>(region.origWidth);
    float ky = a.height / static_cast<float>(region.origHeight);
    AffineTransform part = box * translation(region.offsetX * kx, region.offsetY * ky);
    Size size{region.width * kx, region.height * ky};
    if (!region.rotated) {
        Rect rect{static_cast<float>(region.x), static_cast<float>(region.y),
                  static_cast<float>(region.width), static_cast<float>(region.height)};
        renderer.addQuad(&texture, blend, rect, size, part, tint);
        return;
    }
    // Stored turned 90° clockwise: the picture's top-left corner lies at the page area's top-right.
    float pw = static_cast<float>(texture.getPixelsWide()), ph = static_cast<float>(texture.getPixelsHigh());
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); }; // a region past the page's edge
    float u0 = unit(region.x / pw), v0 = unit(region.y / ph);
    float u1 = unit((region.x + region.height) / pw), v1 = unit((region.y + region.width) / ph);
    Vertex quad[4] = {
        {part.apply({0, 0}), {u0, v0}, tint},
        {part.apply({size.width, 0}), {u0, v1}, tint},
        {part.apply({size.width, size.height}), {u1, v1}, tint},
        {part.apply({0, size.height}), {u1, v0}, tint},
    };
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.addTriangles(&texture, blend, quad, 4, kIndices, 6);
}

} // namespace

struct SkeletonNode::State {
    std::map<int, Track> tracks;
    std::vector<BonePose> bones;
    std::vector<SlotPose> slots;
    std::vector<SkeletonColor> slotColors; // the setup colours, with the alpha the game set
    std::vector<AffineTransform> world;    // bone to skeleton space
    bool poseDirty = true;
    Vec2 origin; // skeleton space point at the node's (0, 0)
    std::vector<Ptr<Texture>> pages;
};

// ---- creation -------------------------------------------------------------------------------------

SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data)
    : data_(data ? std::move(data) : std::make_shared<const SkeletonData>()),
      state_(std::make_shared<State>()) {
    state_->bones.resize(data_->bones.size());
    state_->world.resize(data_->bones.size());
    for (const SlotData& slot : data_->slots)
        state_->slotColors.push_back(slot.color);
    pose();
    fitContentToSetupPose();
    // Scheduled here rather than on entering, so that a node paused before it enters stays paused.
    scheduleUpdate();
}

Ptr<SkeletonNode> SkeletonNode::create(const std::string& skeletonFile, const std::string& atlasFile,
                                       float scale) {
    return make<SkeletonNode>(loadSkeletonData(skeletonFile, atlasFile, scale));
}

Ptr<SkeletonNode> SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data) {
    return make<SkeletonNode>(std::move(data));
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    // Removal with clean-up drops the update; a node that comes back gets it again unless paused.
    if (!isPaused())
        scheduleUpdate();
}

// ---- tracks ---------------------------------------------------------------------------------------

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    const AnimationData* animation = data_->findAnimation(name);
    if (!animation || track < 0)
        return false;
    Track& t = state_->tracks[track];
    t.queue.clear();
    t.held.reset();
    t.current = TrackEntry{animation, loop, 0, 0, 0};
    state_->poseDirty = true;
    return true;
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const AnimationData* animation = data_->findAnimation(name);
    if (!animation || track < 0)
        return false;
    Track& t = state_->tracks[track];
    TrackEntry entry{animation, loop, sanitizeTime(delay), 0, 0};
    if (t.queue.empty()) {
        if (t.current)
            t.current->end = endOfCurrentCycle(*t.current);
        else
            t.idle = 0;
    }
    t.queue.push_back(entry);
    // An empty track with no delay shows the new animation's first pose at once.
    advanceTrack(t, 0);
    state_->poseDirty = true;
    return true;
}

void SkeletonNode::clearTracks() {
    state_->tracks.clear();
    state_->poseDirty = true;
}

void SkeletonNode::clearTrack(int track) {
    state_->tracks.erase(track);
    state_->poseDirty = true;
}

std::string SkeletonNode::getCurrentAnimationName(int track) const {
    auto it = state_->tracks.find(track);
    if (it == state_->tracks.end() || !it->second.current || it->second.current->finished())
        return "";
    return it->second.current->animation->name;
}

std::vector<AnimationInfo> SkeletonNode::getAnimations() const {
    std::vector<AnimationInfo> list;
    list.reserve(data_->animations.size());
    for (const AnimationData& animation : data_->animations)
        list.push_back({animation.name, animation.duration});
    return list;
}

void SkeletonNode::update(float dt) {
    if (state_->tracks.empty() && !state_->poseDirty)
        return; // at rest in the setup pose
    double step = sanitizeTime(static_cast<double>(dt) * timeScale_);
    for (auto& entry : state_->tracks)
        advanceTrack(entry.second, step);
    pose();
}

// ---- slots ----------------------------------------------------------------------------------------

bool SkeletonNode::setSlotAlpha(const std::string& slotName, float alpha) {
    int slot = data_->findSlot(slotName);
    if (slot < 0)
        return false;
    float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
    state_->slotColors[slot].a = a;
    state_->slots[slot].color.a = a;
    state_->poseDirty = true;
    return true;
}

bool SkeletonNode::hasSlot(const std::string& slotName) const {
    return data_->findSlot(slotName) >= 0;
}

float SkeletonNode::getSlotAlpha(const std::string& slotName) const {
    int slot = data_->findSlot(slotName);
    if (slot < 0)
        return 0;
    ensurePosed();
    return state_->slots[slot].color.a;
}

// ---- posing ---------------------------------------------------------------------------------------

void SkeletonNode::ensurePosed() const {
    if (state_->poseDirty)
        pose();
}

void SkeletonNode::pose() const {
    State& s = *state_;
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        const BoneData& b = data_->bones[i];
        s.bones[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
    s.slots.resize(data_->slots.size());
    for (size_t i = 0; i < data_->slots.size(); ++i)
        s.slots[i] = {s.slotColors[i], data_->slots[i].setupAttachment};
    // Higher tracks go last, so they override what lower ones set.
    for (const auto& entry : s.tracks) {
        const Track& t = entry.second;
        const std::optional<TrackEntry>& shown = t.current ? t.current : t.held;
        if (shown)
            applyAnimation(*data_, *shown->animation, shown->poseTime(), s.bones, s.slots);
    }
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        const BonePose& p = s.bones[i];
        AffineTransform local = localTransform(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
        int parent = data_->bones[i].parent;
        s.world[i] = parent < 0 ? local : s.world[parent] * local;
    }
    s.poseDirty = false;
}

void SkeletonNode::fitContentToSetupPose() {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < data_->slots.size(); ++i) {
        const SlotData& slot = data_->slots[i];
        if (slot.setupAttachment < 0)
            continue;
        const AttachmentData& a = slot.attachments[slot.setupAttachment];
        AffineTransform t = state_->world[slot.bone] * attachmentTransform(a);
        if (!isFinite(t))
            continue;
        Rect box = transformRect({0, 0, a.width, a.height}, t);
        x0 = any ? std::min(x0, box.minX()) : box.minX();
        y0 = any ? std::min(y0, box.minY()) : box.minY();
        x1 = any ? std::max(x1, box.maxX()) : box.maxX();
        y1 = any ? std::max(y1, box.maxY()) : box.maxY();
        any = true;
    }
    if (!any || !(x1 - x0 > 0) || !(y1 - y0 > 0))
        return;
    restBox_ = {x0, y0, x1 - x0, y1 - y0};
}

Rect SkeletonNode::getBoundingBox() const {
    return transformRect(restBox_, getNodeToParentTransform());
}

// ---- drawing --------------------------------------------------------------------------------------

Texture* SkeletonNode::pageTexture(int page) {
    State& s = *state_;
    if (s.pages.empty()) {
        for (const AtlasPage& p : data_->atlas.pages) {
            Ptr<Texture> texture = Graphics::get().textures().get(p.file);
            // Still decoding, it is taken for what it should be: a placeholder is opaque, so the mark
            // would not change how it looks, and the frame need not wait for its pixels to know.
            if (p.premultiplied && (!texture->isDecoded() || !texture->isPlaceholder()))
                texture->setPremultipliedAlpha(true);
            s.pages.push_back(texture);
        }
    }
    return page >= 0 && page < static_cast<int>(s.pages.size()) ? s.pages[page].get() : nullptr;
}

void SkeletonNode::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (data_->slots.empty() || opacity == 0)
        return;
    ensurePosed();
    const State& s = *state_;
    AffineTransform skeletonToWorld = world * translation(-s.origin.x, -s.origin.y);
    for (size_t i = 0; i < data_->slots.size(); ++i) {
        const SlotData& slot = data_->slots[i];
        const SlotPose& pose = s.slots[i];
        if (pose.attachment < 0 || pose.color.a <= 0)
            continue;
        const AttachmentData& a = slot.attachments[pose.attachment];
        if (a.region < 0 || a.width == 0 || a.height == 0)
            continue;
        const AtlasRegion& region = data_->atlas.regions[a.region];
        Texture* texture = pageTexture(region.page);
        if (!texture || renderer.leavesOut(*texture))
            continue;
        AffineTransform box = skeletonToWorld * s.world[slot.bone] * attachmentTransform(a);
        if (!isFinite(box))
            continue;
        Color4B tint{toByte(pose.color.r * color.r / 255.0f), toByte(pose.color.g * color.g / 255.0f),
                     toByte(pose.color.b * color.b / 255.0f), toByte(pose.color.a * opacity / 255.0f)};
        drawRegion(renderer, *texture, blendOf(slot, data_->atlas.pages[region.page]), region, a, box, tint);
    }
}

} // namespace eng
