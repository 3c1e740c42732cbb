// Skeletons of the characters: the heroine (big and speaking, and the small catcher of the letter game),
// the cat, the three tractors and the butterfly. Each is a set of cairo-drawn parts packed into one
// atlas page, bones and slots holding them, and simple keyframed animations. Talking animations are
// timed on the voice lines they go with.
#include "tools/assets/gen/Process.h"
#include "tools/assets/gen/Recipes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace lv::assets {

namespace {

// Goes into every key that skeletonRecipeKey builds. The drawings, bones and keyframes below are
// not part of that key, so a change to any of them leaves the key as it was unless this number is
// raised too.
constexpr int kSkeletonVersion = 13;
// The tractors' own recipe version, on top of the skeletons' one.
constexpr int kTractorVersion = 3;
using json = nlohmann::ordered_json;
using namespace palette;

// A picture part of a skeleton, drawn at the size it is shown.
struct Part {
    // One name serves three places: the region in the atlas, the key of the attachment in its
    // slot, and the argument of find. It has to be unique within a Rig, since find returns the
    // first match.
    std::string name;
    // Whole pixels. The same two numbers are the rectangle on the page and the width and height
    // written for the attachment, so a part is shown at one unit per pixel before any scaling.
    int w, h;
    // Called with the origin at the part's top left corner and y running down. It runs once for
    // the page and again for each preview pose that shows the part, so it must draw the same
    // picture each time. It also runs long after the builder function has returned, so it must
    // capture its values by copy.
    std::function<void(cairo_t*, double w, double h)> draw;
    int x = 0, y = 0; // place on the atlas page
};

// Collects the keys of one animation by bone and by slot. Keys may be added in any order, because
// toJson sorts them. The adding calls return the object so that they can be chained, and each key
// also stretches the duration.
class Anim {
  public:
    explicit Anim(std::string name) : name_(std::move(name)) {}

    // Angles are in degrees and are added to the bone's setup rotation. A second call for the same
    // bone appends to the same timeline and does not replace it, so two helpers that turn one bone
    // in one animation would mix their keys.
    Anim& rotate(const std::string& bone, std::vector<std::pair<double, double>> keys) {
        // Indexing creates the bone and the timeline on first use as null, and the first push_back
        // turns that null into an array.
        json& list = bones_[bone]["rotate"];
        for (auto [t, a] : keys)
            list.push_back({{"time", t}, {"angle", a}}), end(t);
        return *this;
    }
    // Each key is time, x, y. The offsets are added to the bone's setup position, so {0, 0} means
    // the place where the bone was built.
    Anim& move(const std::string& bone, std::vector<std::array<double, 3>> keys) {
        json& list = bones_[bone]["translate"];
        for (auto& k : keys)
            list.push_back({{"time", k[0]}, {"x", k[1]}, {"y", k[2]}}), end(k[0]);
        return *this;
    }
    // Each key is time, x factor, y factor. The factors multiply the setup scale, so rest is 1 and
    // not 0.
    Anim& scale(const std::string& bone, std::vector<std::array<double, 3>> keys) {
        json& list = bones_[bone]["scale"];
        for (auto& k : keys)
            list.push_back({{"time", k[0]}, {"x", k[1]}, {"y", k[2]}}), end(k[0]);
        return *this;
    }
    // Attachment switches; an empty name hides the slot. Switches are stepped.
    Anim& show(const std::string& slot, std::vector<std::pair<double, std::string>> keys) {
        json& list = slots_[slot]["attachment"];
        for (auto& [t, n] : keys) {
            // The empty name becomes a JSON null, which drawPose reads back as a hidden slot.
            json k = {{"time", t}, {"name", n.empty() ? json(nullptr) : json(n)}};
            list.push_back(k);
            end(t);
        }
        return *this;
    }
    // Makes sure the animation lasts at least until t.
    Anim& lasts(double t) {
        // Only raises the duration. The key that makes it real is the closing one that toJson
        // writes.
        end(t);
        return *this;
    }
    double duration() const { return duration_; }
    const std::string& name() const { return name_; }

    // Works on sorted copies, so the object can be asked for its duration or written again
    // afterwards. Slots are left out when nothing was switched.
    json toJson() const {
        json a = json::object();
        json bones = json::object(), slots = json::object();
        for (auto& [bone, tl] : bones_.items())
            bones[bone] = sorted(tl);
        for (auto& [slot, tl] : slots_.items())
            slots[slot] = sorted(tl);
        // A closing key on the root, so that the animation lasts exactly its duration.
        if (!bones.contains("root"))
            bones["root"] = json::object();
        // Appended after the sorting, which keeps the order right because no key is later than
        // duration_. With no other rotate keys on the root, the angle 0 holds from the start, so
        // the key adds length without turning the figure.
        bones["root"]["rotate"].push_back({{"time", duration_}, {"angle", 0}});
        a["bones"] = bones;
        if (!slots.empty())
            a["slots"] = slots;
        return a;
    }

  private:
    std::string name_;
    json bones_ = json::object(), slots_ = json::object();
    double duration_ = 0;

    void end(double t) { duration_ = std::max(duration_, t); }
    // The sort is stable, so keys with the same time stay in the order they were added; in
    // drawPose the later one of two equal attachment keys then wins.
    static json sorted(const json& timelines) {
        json out = json::object();
        for (auto& [kind, keys] : timelines.items()) {
            std::vector<json> v(keys.begin(), keys.end());
            std::stable_sort(v.begin(), v.end(), [](const json& a, const json& b) {
                return a["time"].get<double>() < b["time"].get<double>();
            });
            // Pictures cannot be blended, so each attachment key is marked as stepped. The other
            // kinds carry no curve and count as linear.
            if (kind == "attachment")
                for (auto& k : v)
                    k["curve"] = "stepped";
            out[kind] = v;
        }
        return out;
    }
};

// The value of a timeline at time t (linear between keys, held by stepped keys and outside the keys).
double sample(const json& keys, double t, const char* field, double fallback) {
    // The caller passes the neutral value as fallback, 0 for offsets and angles and 1 for scales,
    // so a bone without this timeline stays in its setup pose.
    if (keys.empty())
        return fallback;
    // Before the first key its value already holds. An arm first keyed at angle 8 is at 8 from the
    // start, not on its way there from 0.
    if (t <= keys.front()["time"].get<double>())
        return keys.front().value(field, fallback);
    // Finds the first pair whose later key lies after t, which relies on the keys being sorted.
    // With Walk2's left leg at 22 at 0 s and -22 at 0.25 s, t = 0.125 gives 22 + (-44) * 0.5 = 0.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        double t0 = keys[i]["time"], t1 = keys[i + 1]["time"];
        if (t < t1) {
            double v0 = keys[i].value(field, fallback), v1 = keys[i + 1].value(field, fallback);
            // The second test keeps the division below from a zero or negative span.
            if (keys[i].value("curve", "linear") == "stepped" || t1 <= t0)
                return v0;
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
        }
    }
    return keys.back().value(field, fallback);
}

// Gathers one character and writes it. Calls have to come in this order: parts, then bones with
// each parent before its children, then slots, then animations, and write last. A slot looks up
// the size of its part, and drawPose looks up the matrix of a bone's parent.
class Rig {
  public:
    // The stem names all outputs: the page, the atlas, the skeleton and the preview strip. The
    // width and height go into the skeleton's header and set the preview's scale; they clip
    // nothing.
    Rig(std::string stem, double w, double h) : stem_(std::move(stem)), w_(w), h_(h) {}

    void part(const std::string& name, int w, int h, std::function<void(cairo_t*, double, double)> draw) {
        parts_.push_back({name, w, h, std::move(draw)});
    }
    // Position and rotation are relative to the parent, with y up and degrees counterclockwise.
    // Zeros and an empty parent are left out of the JSON, and drawPose reads the missing values as
    // 0.
    void bone(const std::string& name, const std::string& parent, double x, double y, double rotation = 0) {
        json b = {{"name", name}};
        if (!parent.empty())
            b["parent"] = parent;
        if (x != 0)
            b["x"] = x;
        if (y != 0)
            b["y"] = y;
        if (rotation != 0)
            b["rotation"] = rotation;
        bones_.push_back(b);
    }
    // A slot on a bone showing the named part, centred at (x, y) of the bone.
    void slot(const std::string& name, const std::string& bone, const std::string& part, double x, double y,
              double rotation = 0, double scaleX = 1) {
        // The order of these calls is the drawing order: a slot added later lies on top of the
        // earlier ones. The given part is also what the slot shows when an animation does not
        // switch it.
        slots_.push_back({{"name", name},
                          {"bone", bone},
                          {"attachment", part},
                          {"color", "ffffffff"},
                          {"blend", "normal"}});
        attach(name, part, x, y, rotation, scaleX);
    }
    // Gives a slot one more picture without showing it; an animation's show can then switch to it
    // by the part's name. The same part attached twice to a slot keeps only the last placement.
    void attach(const std::string& slot, const std::string& part, double x, double y, double rotation = 0,
                double scaleX = 1) {
        // Throws when the part is not there yet, so a misspelt part name stops the build here. The
        // pointer is used at once because a later call to part may move the parts in memory.
        const Part* p = find(part);
        attachments_[slot][part] = {{"region", part},       {"x", x},           {"y", y},
                                    {"rotation", rotation}, {"scaleX", scaleX}, {"scaleY", 1},
                                    {"width", p->w},        {"height", p->h}};
    }
    // The reference points into a vector, so the next call of anim may leave it dangling. That is
    // why the builders fill each animation in its own block before starting another.
    Anim& anim(const std::string& name) {
        anims_.emplace_back(name);
        return anims_.back();
    }

    // Returns an empty string on success and the error text otherwise. The page is written first,
    // then the atlas, then the skeleton, and a failure stops the later steps.
    std::string write(const Job& job) {
        std::string page = stem_ + ".png";
        int pageW = 0, pageH = 0;
        // Has to run before the drawing and the atlas text, as both use the places it stores in
        // the parts.
        pack(pageW, pageH);
        Canvas c(pageW, pageH);
        for (const auto& p : parts_) {
            // The clip keeps a drawing that runs over its own size from spilling into a neighbour
            // 2 pixels away. The translation gives the part its own origin, and the restore undoes
            // both for the next part.
            cairo_save(c.cr());
            cairo_rectangle(c.cr(), p.x, p.y, p.w, p.h);
            cairo_clip(c.cr());
            cairo_translate(c.cr(), p.x, p.y);
            p.draw(c.cr(), p.w, p.h);
            cairo_restore(c.cr());
        }
        // The page is saved in the work directory and moved into the pack only if the saving
        // worked.
        std::string tmp = job.workDir + "/page.png";
        if (!c.savePng(tmp) || !moveInto(tmp, job.packDir + "/images/" + page))
            return "cannot write atlas page";

        std::ostringstream atlas;
        atlas << page << "\nsize: " << pageW << "," << pageH
              << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
        // The parts are neither trimmed nor turned when they are packed, so orig equals size, the
        // offset is zero and rotate is false.
        for (const auto& p : parts_) {
            atlas << p.name << "\n  rotate: false\n  xy: " << p.x << ", " << p.y << "\n  size: " << p.w
                  << ", " << p.h << "\n  orig: " << p.w << ", " << p.h << "\n  offset: 0, 0\n  index: -1\n";
        }
        if (!writeFileAtomically(job.packDir + "/skeletons/" + stem_ + ".atlas", atlas.str()))
            return "cannot write atlas";

        json doc;
        doc["skeleton"] = {{"width", w_}, {"height", h_}};
        doc["bones"] = bones_;
        doc["slots"] = slots_;
        doc["attachments"] = attachments_;
        // Animations are keyed by name, so two with the same name would leave only the later one
        // in the file.
        json anims = json::object();
        for (const auto& a : anims_)
            anims[a.name()] = a.toJson();
        doc["animations"] = anims;
        if (!writeFileAtomically(job.packDir + "/skeletons/" + stem_ + ".json", doc.dump(1)))
            return "cannot write skeleton";
        // The strip is an extra: it is drawn only when a preview directory is given, and whether
        // it could be saved does not change the result.
        if (!job.previewDir.empty())
            preview(doc, job.previewDir + "/" + stem_ + "-poses.png");
        return {};
    }

    // A review strip: the setup pose, then the middle of each animation, drawn from the written
    // skeleton the way a runtime would pose it.
    void preview(const json& doc, const std::string& path) const {
        // The empty name stands for the setup pose, which has no timelines.
        std::vector<std::pair<std::string, double>> shots = {{"", 0}};
        for (const auto& a : anims_)
            shots.push_back({a.name(), a.duration() * 0.5});
        const int cell = 240, label = 24, perRow = 6;
        // Rounds up to whole rows. The cat's five animations and the setup pose make (6 + 5) / 6 =
        // 1 row; a seventh shot would make (7 + 5) / 6 = 2.
        int rows = static_cast<int>((shots.size() + perRow - 1) / perRow);
        Canvas c(cell * std::min<int>(perRow, static_cast<int>(shots.size())), rows * (cell + label));
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 0, 0, c.width(), c.height());
        setColor(cr, hex(0xf4f0fa));
        cairo_fill(cr);
        // One factor for both directions, so nothing is distorted. For the popup heroine it is the
        // smaller of 216 / 560 and 216 / 740, about 0.29.
        double k = std::min(cell * 0.9 / w_, cell * 0.9 / h_);
        for (std::size_t i = 0; i < shots.size(); ++i) {
            // The remainder gives the column and the whole division the row; x is the middle of
            // the cell.
            double x = cell * (i % perRow + 0.5), top = (cell + label) * static_cast<double>(i / perRow);
            cairo_save(cr);
            // The skeleton's origin is at the feet, so it goes near the bottom of the cell, and
            // the negative y scale turns cairo's downward axis into the skeleton's upward one.
            cairo_translate(cr, x, top + cell * 0.95);
            cairo_scale(cr, k, -k);
            drawPose(cr, doc, shots[i].first, shots[i].second);
            cairo_restore(cr);
            std::string name = shots[i].first.empty() ? "setup" : shots[i].first;
            centredText(cr, name, x, top + cell + label / 2.0, 13, ink, white, 0);
        }
        c.savePng(path);
    }

  private:
    std::string stem_;
    double w_, h_;
    std::vector<Part> parts_;
    json bones_ = json::array(), slots_ = json::array(), attachments_ = json::object();
    std::vector<Anim> anims_;

    // Works in two passes: first a world matrix for each bone, then the slots in their drawing
    // order on those matrices. The split is needed because the order of the slots has nothing to
    // do with the order of the bones.
    void drawPose(cairo_t* cr, const json& doc, const std::string& animName, double t) const {
        const json none = json::object();
        const json& anim = animName.empty() ? none : doc["animations"][animName];
        std::map<std::string, cairo_matrix_t> world;
        for (const auto& b : doc["bones"]) {
            std::string name = b["name"];
            cairo_matrix_t m;
            // A bone without a parent starts from the cell's current matrix, so that placement is
            // carried down into all the bones below it. A child read before its parent would find
            // a zeroed matrix in the map.
            if (b.contains("parent"))
                m = world[b["parent"].get<std::string>()];
            else
                cairo_get_matrix(cr, &m);
            const json* tl =
                anim.contains("bones") && anim["bones"].contains(name) ? &anim["bones"][name] : nullptr;
            auto timeline = [&](const char* kind) -> const json& {
                // Static, because the lambda returns a reference that has to outlive the call.
                static const json empty = json::array();
                return tl && tl->contains(kind) ? (*tl)[kind] : empty;
            };
            // Offsets and angles are added to the setup pose while scales multiply it, so keys say
            // how far to depart from the pose and not where to end up.
            double x = b.value("x", 0.0) + sample(timeline("translate"), t, "x", 0);
            double y = b.value("y", 0.0) + sample(timeline("translate"), t, "y", 0);
            double rot = b.value("rotation", 0.0) + sample(timeline("rotate"), t, "angle", 0);
            double sx = b.value("scaleX", 1.0) * sample(timeline("scale"), t, "x", 1);
            double sy = b.value("scaleY", 1.0) * sample(timeline("scale"), t, "y", 1);
            // Cairo applies the last of these first: a point is scaled, then turned, then moved to
            // the bone's place. Children inherit all three, so scaling the body also stretches
            // what hangs from it.
            cairo_matrix_translate(&m, x, y);
            cairo_matrix_rotate(&m, rot * kPi / 180);
            cairo_matrix_scale(&m, sx, sy);
            world[name] = m;
        }
        for (const auto& s : doc["slots"]) {
            std::string slot = s["name"];
            std::string shown = s.value("attachment", "");
            if (anim.contains("slots") && anim["slots"].contains(slot) &&
                anim["slots"][slot].contains("attachment")) {
                const json& keys = anim["slots"][slot]["attachment"];
                // The last key at or before t decides. The first key counts even before its time,
                // the same rule as in sample.
                for (const auto& k : keys)
                    if (k["time"].get<double>() <= t || &k == &keys.front())
                        shown = k["name"].is_null() ? "" : k["name"].get<std::string>();
            }
            if (shown.empty())
                continue;
            // The name must have been given to this slot through slot or attach. This is a lookup
            // in a const object, which cannot add a missing entry.
            const json& a = doc["attachments"][slot][shown];
            const Part* p = find(a.value("region", shown));
            cairo_save(cr);
            // Replaces the current matrix and does not multiply it, as the bone's matrix already
            // holds the cell's placement.
            cairo_set_matrix(cr, &world[s["bone"].get<std::string>()]);
            cairo_translate(cr, a.value("x", 0.0), a.value("y", 0.0));
            cairo_rotate(cr, a.value("rotation", 0.0) * kPi / 180);
            // Since attach writes the part's own size, width / p->w is 1 and only scaleX is left
            // to act, such as the -1 that mirrors the butterfly's right wing.
            cairo_scale(cr, a.value("scaleX", 1.0) * a.value("width", 1.0) / p->w,
                        a.value("scaleY", 1.0) * a.value("height", 1.0) / p->h);
            // Goes from the attachment's centre to its top left corner and flips y back, because
            // parts are drawn downwards. The drawing's (0, 0) lands at (-w/2, h/2) and its (w, h)
            // at (w/2, -h/2).
            cairo_translate(cr, -p->w / 2.0, p->h / 2.0);
            cairo_scale(cr, 1, -1);
            p->draw(cr, p->w, p->h);
            cairo_restore(cr);
        }
    }

    // The pointer stays valid only until the next call of part, which may move the parts.
    const Part* find(const std::string& name) const {
        for (const auto& p : parts_)
            if (p.name == name)
                return &p;
        throw std::runtime_error("skeleton part missing: " + name);
    }

    // Shelf packing onto one page, 2 pixels apart.
    void pack(int& pageW, int& pageH) {
        // The width is fixed and the height grows with the shelves. Parts are placed in the order
        // they were added, without sorting by height. A part has to be at most 1020 wide to fit
        // with its margins, since a wider one would run over the edge.
        pageW = 1024;
        int x = 2, y = 2, shelf = 0;
        for (auto& p : parts_) {
            // Starts a new shelf below the tallest part of the last one. For the popup heroine,
            // the pigtail ends the first shelf and leaves x = 818; the dress would need 818 + 250
            // + 2 = 1070, so it moves to x = 2, y = 2 + 260 + 2 = 264.
            if (x + p.w + 2 > pageW)
                x = 2, y += shelf + 2, shelf = 0;
            p.x = x, p.y = y;
            x += p.w + 2;
            shelf = std::max(shelf, p.h);
        }
        pageH = y + shelf + 2;
    }
};

// Shared motions ----------------------------------------------------------------------------------

// Mouth open and shut every 0.14 s from `from` to `to`.
void talk(Anim& a, double from, double to, const std::string& slot = "Mouth") {
    std::vector<std::pair<double, std::string>> keys;
    bool open = true;
    // Stops at least half a step before the end, so the last switch does not crowd the closing
    // key. From 0 to 0.3 this gives open at 0, shut at 0.14, nothing at 0.28, and then the closing
    // key at 0.3.
    for (double t = from; t < to - 0.07; t += 0.14, open = !open)
        keys.push_back({t, open ? "mouth_open" : "mouth"});
    keys.push_back({to, "mouth"});
    // A first key holds backwards to the start, so without this one the mouth would stand open
    // through the pause before the speech.
    if (from > 0)
        keys.insert(keys.begin(), {0, "mouth"});
    a.show(slot, keys);
}

// Each time in the list shuts the eyes for 0.13 s, so the times should lie further apart than
// that. The slot needs both pictures attached, eyes and eyes_closed.
void blink(Anim& a, std::vector<double> at, const std::string& slot = "Eyes") {
    std::vector<std::pair<double, std::string>> keys = {{0, "eyes"}};
    for (double t : at)
        keys.push_back({t, "eyes_closed"}), keys.push_back({t + 0.13, "eyes"});
    a.show(slot, keys);
}

// Stretches the bone upwards only, by 2% at the middle unless told otherwise, and ends at the
// value it began with so that a loop shows no seam.
void breathe(Anim& a, const std::string& bone, double duration, double amount = 0.02) {
    a.scale(bone, {{0, 1, 1}, {duration / 2, 1, 1 + amount}, {duration, 1, 1}});
}

// Keys of a swing between +amp and -amp, `cycles` times over the duration, ending at 0.
std::vector<std::pair<double, double>> swing(double duration, double amp, int cycles, double offset = 0) {
    // Four steps make a cycle: 0, +amp, 0, -amp. swing(0.48, 28, 1) gives 0, 28, 0, -28, 0 at
    // steps of 0.12 s. The offset is added to all keys, so with one the swing begins and ends
    // there and not at 0; a negative amp starts it the other way.
    std::vector<std::pair<double, double>> k;
    for (int i = 0; i <= cycles * 4; ++i) {
        double t = duration * i / (cycles * 4.0);
        double v = (i % 4 == 1) ? amp : (i % 4 == 3) ? -amp : 0;
        k.push_back({t, offset + v});
    }
    return k;
}

// The heroine ----------------------------------------------------------------------------------

const Rgb kSkin = hex(0xffd7b8), kHair = hex(0xd2467d), kDress = hex(0xff7eb6);

// The letter game's bag: small, and held in front of her hand rather than out at her side, so that at
// the leftmost letter, mirrored, it still ends inside the screen.
constexpr int kBagWidth = 66, kBagHeight = 62;
// Added to the bag slot's place on its bone. The bone is at 115 * 0.45 = 51.75, so the bag's
// centre hangs at 26.75. Like the bag's size, it is in final units and is not multiplied by the
// heroine's scale.
constexpr double kBagInward = -25;

// The drawings use fractions of their width and height, so one set serves both sizes of the
// heroine; only the part sizes are multiplied by s. The bag is the exception with its fixed size.
// This must be called before addHeroineBody, which looks these parts up.
void addHeroineParts(Rig& r, double s, bool withBag) {
    // Parts need whole pixels: at 0.45 a width of 250 comes to 112.5 and is rounded to 113.
    auto S = [s](double v) { return static_cast<int>(std::lround(v * s)); };
    r.part("head", S(270), S(260), [](cairo_t* cr, double w, double h) {
        // Hair behind, a round face, and a fringe of three soft curls over the forehead.
        pathEllipse(cr, w / 2, h * 0.5, w * 0.47, h * 0.47);
        candyFill(cr, kHair, w * 0.02);
        pathEllipse(cr, w / 2, h * 0.6, w * 0.38, h * 0.36);
        candyFill(cr, kSkin, w * 0.015);
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.1, h * 0.52);
        cairo_curve_to(cr, w * 0.1, h * 0.12, w * 0.9, h * 0.12, w * 0.9, h * 0.52);
        // Each turn draws from x0 back to x1: 0.9 to 0.63, then 0.63 to 0.37, then 0.37 to 0.1 of
        // the width. Only the last ends at 0.52 of the height, the point where the path began, so
        // that closing it adds no stray edge.
        for (int i = 3; i > 0; --i) { // curls from right to left along the hair line
            double x0 = w * (0.1 + 0.8 * i / 3.0), x1 = w * (0.1 + 0.8 * (i - 1) / 3.0);
            cairo_curve_to(cr, x0, h * 0.3, x1 + (x0 - x1) * 0.2, h * 0.25, x1, h * (i == 1 ? 0.52 : 0.36));
        }
        cairo_close_path(cr);
        candyFill(cr, kHair, w * 0.015);
        shine(cr, w * 0.36, h * 0.2, w * 0.12, h * 0.05, 0.4);
        pathCircle(cr, w * 0.26, h * 0.72, w * 0.055);
        flatFill(cr, hex(0xff8fa8), 0.6);
        pathCircle(cr, w * 0.74, h * 0.72, w * 0.055);
        flatFill(cr, hex(0xff8fa8), 0.6);
        drawWrappedCandy(cr, w * 0.74, h * 0.15, w * 0.06, yellow, 20);
    });
    r.part("eyes", S(150), S(60), [](cairo_t* cr, double w, double h) {
        for (int side = -1; side <= 1; side += 2) {
            double x = w / 2 + side * w * 0.3;
            pathEllipse(cr, x, h / 2, w * 0.13, h * 0.42);
            candyFill(cr, white, w * 0.012);
            pathCircle(cr, x, h * 0.56, w * 0.085);
            flatFill(cr, hex(0x5a3a22));
            pathCircle(cr, x + w * 0.03, h * 0.42, w * 0.03);
            flatFill(cr, white);
        }
    });
    // The same size as the open eyes, with the lids at the same x, and attached at the same spot,
    // so a blink does not shift the face.
    r.part("eyes_closed", S(150), S(60), [](cairo_t* cr, double w, double h) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_arc(cr, w / 2 + side * w * 0.3, h * 0.3, w * 0.1, 0.15 * kPi, 0.85 * kPi);
            outline(cr, ink, w * 0.03);
        }
    });
    r.part("mouth", S(80), S(40), [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        // With y running down, the arc from a quarter to three quarters of pi passes through its
        // lowest point, which makes a smile. Its centre lies above the part, so only the bottom of
        // the circle shows.
        cairo_arc(cr, w / 2, -h * 0.1, w * 0.38, 0.25 * kPi, 0.75 * kPi);
        outline(cr, rose, w * 0.08);
    });
    r.part("mouth_open", S(64), S(56), [](cairo_t* cr, double w, double h) {
        pathEllipse(cr, w / 2, h / 2, w * 0.4, h * 0.42);
        candyFill(cr, hex(0xb02a4a), w * 0.05);
        pathEllipse(cr, w / 2, h * 0.7, w * 0.22, h * 0.14);
        flatFill(cr, pink);
    });
    r.part("pigtail", S(90), S(120), [](cairo_t* cr, double w, double h) {
        pathEllipse(cr, w / 2, h * 0.6, w * 0.42, h * 0.38);
        candyFill(cr, kHair, w * 0.04);
        pathStar(cr, w / 2, h * 0.18, w * 0.22, w * 0.1, 4, 0);
        candyFill(cr, yellow, w * 0.03);
    });
    r.part("dress", S(250), S(310), [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.32, h * 0.03);
        cairo_line_to(cr, w * 0.68, h * 0.03);
        cairo_line_to(cr, w * 0.97, h * 0.95);
        cairo_curve_to(cr, w * 0.7, h * 1.0, w * 0.3, h * 1.0, w * 0.03, h * 0.95);
        cairo_close_path(cr);
        candyFill(cr, kDress, w * 0.02, true);
        cairo_save(cr);
        // Clips to the current path, so the fill before it has to leave the dress outline in
        // place. The clip then cuts the dots off at the hem and sides.
        cairo_clip(cr);
        for (int i = 0; i < 14; ++i) {
            // Multiplying and taking the remainder scatters the dots while giving the same dress
            // on each run. Dot 1 lies at 0.52 of the width and 0.48 of the height, dot 2 at 0.19
            // and 0.71.
            pathCircle(cr, w * (0.15 + (i * 37 % 70) / 100.0), h * (0.25 + (i * 23 % 65) / 100.0), w * 0.035);
            flatFill(cr, white, 0.8);
        }
        // Lifts the clip before the collar is drawn, which reaches a little above the neckline and
        // would lose its top edge.
        cairo_restore(cr);
        cairo_new_path(cr);
        pathEllipse(cr, w / 2, h * 0.06, w * 0.2, h * 0.06);
        candyFill(cr, white, w * 0.01);
    });
    r.part("arm", S(46), S(160), [](cairo_t* cr, double w, double h) {
        pathRoundedRect(cr, w * 0.2, h * 0.05, w * 0.6, h * 0.78, w * 0.3);
        candyFill(cr, kSkin, w * 0.06);
        pathCircle(cr, w / 2, h * 0.84, w * 0.38);
        candyFill(cr, kSkin, w * 0.06);
        pathRoundedRect(cr, w * 0.08, h * 0.02, w * 0.84, h * 0.22, w * 0.3);
        candyFill(cr, kDress, w * 0.06);
    });
    r.part("leg", S(54), S(160), [](cairo_t* cr, double w, double h) {
        pathRoundedRect(cr, w * 0.25, 0, w * 0.5, h * 0.82, w * 0.2);
        candyFill(cr, kSkin, w * 0.05);
        pathRoundedRect(cr, w * 0.02, h * 0.78, w * 0.96, h * 0.2, w * 0.2);
        candyFill(cr, hex(0xe2336b), w * 0.05);
    });
    if (withBag) {
        r.part("bag", kBagWidth, kBagHeight, [](cairo_t* cr, double w, double h) {
            cairo_new_path(cr);
            cairo_move_to(cr, w * 0.1, h * 0.25);
            cairo_line_to(cr, w * 0.9, h * 0.25);
            cairo_curve_to(cr, w * 1.0, h * 0.9, w * 0.9, h * 0.98, w / 2, h * 0.98);
            cairo_curve_to(cr, w * 0.1, h * 0.98, w * 0.0, h * 0.9, w * 0.1, h * 0.25);
            candyFill(cr, hex(0xffb347), w * 0.03);
            pathEllipse(cr, w / 2, h * 0.25, w * 0.4, h * 0.1);
            candyFill(cr, hex(0x8a4b2a), w * 0.02);
            // A star, not writing: she is mirrored when she walks left, and a letter game must never
            // show letters back to front.
            pathStar(cr, w / 2, h * 0.62, w * 0.2, w * 0.09, 5, -90);
            candyFill(cr, yellow, w * 0.02);
        });
    }
}

// Bones and slots of the heroine, all sizes times s; feet at the origin, or `lift` above it.
void addHeroineBody(Rig& r, double s, bool withBag, double lift = 0) {
    r.bone("root", "", 0, lift);
    // The body and the legs both hang from the root at hip height. Moving or stretching the body
    // therefore leaves the feet where they are, while moving the root lifts the whole figure.
    r.bone("body", "root", 0, 150 * s);
    r.bone("legL", "root", -42 * s, 150 * s);
    r.bone("legR", "root", 42 * s, 150 * s);
    // The arms rest 16 degrees out from the body, and animation angles come on top: -150 puts this
    // arm at -166. Negative angles raise the left arm outwards and positive ones the right arm,
    // hence the mirrored signs in the animations.
    r.bone("armL", "body", -50 * s, 290 * s, -16);
    r.bone("armR", "body", 50 * s, 290 * s, 16);
    r.bone("head", "body", 0, 300 * s);
    r.bone("pigtailL", "head", -130 * s, 150 * s);
    r.bone("pigtailR", "head", 130 * s, 150 * s);
    // The bag hangs from the root and not from the arm, so turning the arm does not carry it. An
    // animation that raises the hands with the bag has to move this bone as well, with matching
    // times.
    if (withBag)
        r.bone("bag", "root", 115 * s, 250 * s); // held at her right hand
    // From back to front: the pigtails behind the head, the legs under the dress, the arms over
    // it, the face on the head, and the bag before everything.
    r.slot("PigtailL", "pigtailL", "pigtail", 0, -30 * s, 10);
    r.slot("PigtailR", "pigtailR", "pigtail", 0, -30 * s, -10);
    r.slot("LegL", "legL", "leg", 0, -78 * s);
    r.slot("LegR", "legR", "leg", 0, -78 * s);
    r.slot("Dress", "body", "dress", 0, 150 * s);
    // The arm is 160 high and its centre is 72 below the bone, so its top is 8 above it and the
    // arm turns about the shoulder. The legs are hung the same way at the hip.
    r.slot("ArmL", "armL", "arm", 0, -72 * s);
    r.slot("ArmR", "armR", "arm", 0, -72 * s);
    r.slot("Head", "head", "head", 0, 128 * s);
    r.slot("Eyes", "head", "eyes", 0, 120 * s);
    // Only makes the shut eyes available for blink; the slot goes on showing the open ones.
    r.attach("Eyes", "eyes_closed", 0, 120 * s);
    r.slot("Mouth", "head", "mouth", 0, 58 * s);
    r.attach("Mouth", "mouth_open", 0, 58 * s);
    if (withBag)
        r.slot("Bag", "bag", "bag", kBagInward, 0);
}

// All motions end where they began, so it can be looped. With no blink times the eyes get no
// timeline at all, which is the difference between the plain idles and their _EB twins.
void idle(Anim& a, double d, std::vector<double> blinks) {
    breathe(a, "body", d);
    a.rotate("head", {{0, 0}, {d / 2, 2}, {d, 0}});
    a.rotate("pigtailL", swing(d, 4, 1));
    a.rotate("pigtailR", swing(d, -4, 1));
    if (!blinks.empty())
        blink(a, blinks);
}

// Turns the head within 0.3 s, holds it, and turns it back in the last 0.3 s, so d must be more
// than 0.6 for the keys to stay in order. A positive angle tilts the head to the viewer's left.
void lookTo(Anim& a, double d, double angle) {
    a.rotate("head", {{0, 0}, {0.3, angle}, {d - 0.3, angle}, {d, 0}});
    a.move("body", {{0, 0, 0}, {d / 2, 0, 4}, {d, 0, 0}});
}

// Odd keys are in the air and even ones on the ground: 2 hops of 30 in 1.8 s give 0, 30, 0, 30, 0
// at steps of 0.45 s. It moves the root, so the legs go along and any lift of the root is kept.
void hop(Anim& a, double d, int hops, double height) {
    std::vector<std::array<double, 3>> k;
    for (int i = 0; i <= hops * 2; ++i)
        k.push_back({d * i / (hops * 2.0), 0, i % 2 ? height : 0});
    a.move("root", k);
}

// Up within 0.25 s and down in the last 0.25 s, so d must be more than 0.5. The angle is how far
// each arm rises from its rest, mirrored for the two sides.
void armsUp(Anim& a, double d, double angle) {
    a.rotate("armL", {{0, 0}, {0.25, -angle}, {d - 0.25, -angle}, {d, 0}});
    a.rotate("armR", {{0, 0}, {0.25, angle}, {d - 0.25, angle}, {d, 0}});
}

// One full cycle, meant to be looped: every timeline ends on its first value. The legs swing
// against each other. Happy arms swing by 20 around 150 degrees up, between 130 and 170; otherwise
// each arm swings against the leg on its side.
void run(Anim& a, double d, bool happy, double s) {
    a.rotate("legL", swing(d, 28, 1));
    a.rotate("legR", swing(d, -28, 1));
    if (happy) {
        a.rotate("armL", swing(d, 20, 1, -150));
        a.rotate("armR", swing(d, -20, 1, 150));
    } else {
        a.rotate("armL", swing(d, -32, 1));
        a.rotate("armR", swing(d, 32, 1));
    }
    // Two rises a cycle, one for each step. Only this distance takes the scale, because angles
    // look the same at any size.
    a.move("body", {{0, 0, 0}, {d / 4, 0, 10 * s}, {d / 2, 0, 0}, {3 * d / 4, 0, 10 * s}, {d, 0, 0}});
    a.rotate("pigtailL", swing(d, 10, 2));
    a.rotate("pigtailR", swing(d, -10, 2));
}

void buildPopup(Rig& r, const VoiceLength& voice) {
    // The task popup stands her far below the screen's edge (its place is fixed): her feet are lifted
    // by as much, so that she stands whole on the bottom of the screen in front of her card.
    const double s = 1.0, lift = 330;
    addHeroineParts(r, s, false);
    addHeroineBody(r, s, false, lift);
    {
        auto& a = r.anim("Idle2_EB");
        idle(a, 2.4, {1.6});
        a.rotate("armR", {{0, 0}, {0.6, 20}, {1.2, 0}, {2.4, 0}});
    }
    {
        auto& a = r.anim("Idle_EB");
        idle(a, 2.0, {1.2});
    }
    {
        auto& a = r.anim("Idle");
        idle(a, 2.0, {});
    }
    {
        auto& a = r.anim("Left");
        lookTo(a, 1.6, 10);
        blink(a, {1.0});
    }
    {
        // The name goes into the skeleton exactly as spelt here, so whoever plays this animation
        // has to ask for it with the same capitals.
        auto& a = r.anim("RIght");
        lookTo(a, 1.6, -10);
        blink(a, {1.0});
    }
    {
        auto& a = r.anim("Random");
        hop(a, 1.8, 2, 30);
        armsUp(a, 1.8, 60);
    }
    // Tapped: a giggle that lasts as long as the voice it goes with.
    for (auto [name, file] : {std::pair{"Tap_2", "tap_2.mp3"}, std::pair{"Tap_3", "tap_1.mp3"}}) {
        // The recording's length plus 0.3 s, but at least 1.2 s: a 1.5 s voice gives 1.8, while a
        // 0.5 s one gives 1.2. The mouth stops 0.3 s before the end. Tap_3 goes with tap_1.mp3, so
        // the numbers do not pair up.
        double d = std::max(1.2, voice(file) + 0.3);
        auto& a = r.anim(name);
        // A quick squash and stretch that is over at 0.55 s; the key at d holds the body at rest
        // for the remainder, however long the voice is.
        a.scale("body", {{0, 1, 1}, {0.15, 1.05, 0.94}, {0.35, 0.97, 1.04}, {0.55, 1, 1}, {d, 1, 1}});
        a.rotate("head", swing(d, 8, 2));
        armsUp(a, d, 40);
        talk(a, 0, std::max(0.3, d - 0.3));
    }
    {
        auto& a = r.anim("Pose_10");
        armsUp(a, 2.6, 140);
        hop(a, 2.6, 2, 20);
        // Fixed times, not measured ones: the mouth starts after the arms begin to rise and stops
        // 0.2 s before the end at 2.6. Change the length here and in the calls above together.
        talk(a, 0.2, 2.4);
    }
    {
        auto& a = r.anim("Pose_7");
        a.rotate("armR", {{0, 0}, {0.3, 100}, {2.3, 100}, {2.6, 0}});
        a.rotate("head", {{0, 0}, {0.3, -8}, {2.3, -8}, {2.6, 0}});
        talk(a, 0.2, 2.4);
    }
    {
        auto& a = r.anim("Amazing");
        hop(a, 1.6, 1, 60);
        armsUp(a, 1.6, 150);
        a.show("Mouth", {{0, "mouth_open"}, {1.4, "mouth"}});
    }
    {
        auto& a = r.anim("Fantastic");
        a.rotate("body", swing(1.6, 6, 2));
        // Swings by 60 around -40, so between -100 and 20. The arms start and end at 40 degrees
        // out and not at rest.
        a.rotate("armL", swing(1.6, -60, 2, -40));
        a.rotate("armR", swing(1.6, 60, 2, 40));
        a.show("Mouth", {{0, "mouth_open"}, {1.4, "mouth"}});
    }
    {
        auto& a = r.anim("Nice_One");
        a.rotate("armR", {{0, 0}, {0.25, 130}, {1.15, 130}, {1.4, 0}});
        a.rotate("head", {{0, 0}, {0.3, 6}, {0.6, -6}, {0.9, 6}, {1.4, 0}});
        a.show("Mouth", {{0, "mouth"}, {0.3, "mouth_open"}, {1.2, "mouth"}});
    }
    {
        auto& a = r.anim("Pose_8");
        a.rotate("armL", {{0, 0}, {0.4, -70}, {1.4, -50}, {2.4, -70}, {2.8, 0}});
        a.rotate("head", swing(2.8, 5, 2));
        talk(a, 0.1, 2.7);
    }
    {
        auto& a = r.anim("Pose_9");
        armsUp(a, 2.4, 70);
        a.move("body", {{0, 0, 0}, {1.2, 0, 8}, {2.4, 0, 0}});
        talk(a, 0.1, 2.3);
    }
    {
        auto& a = r.anim("End");
        a.rotate("armR", {{0, 0}, {0.2, 140}, {0.4, 110}, {0.6, 140}, {0.8, 110}, {1.0, 140}, {1.2, 0}});
        a.show("Mouth", {{0, "mouth_open"}, {1.0, "mouth"}});
    }
    {
        auto& a = r.anim("Side_Run");
        run(a, 0.48, false, s);
    }
    // Speaks "Are you ready for the fun?", which starts half a second in; a little longer than the line.
    {
        double line = voice("Are you ready for the fun.mp3");
        // A length of zero or less counts as not known, and 2.5 s stands in for it. The whole
        // animation is then 0.5 + 2.5 + 0.3 = 3.3 s long.
        if (line <= 0)
            line = 2.5;
        double d = 0.5 + line + 0.3;
        auto& a = r.anim("Left_To_Right_Lipsing");
        a.rotate("head", {{0, 8}, {d / 2, 0}, {d, -8}});
        // The arm is up soon after the speech begins and comes down in the last 0.4 s. The line
        // has to be longer than 0.2 s for these keys to stay in order.
        a.rotate("armR", {{0, 0}, {0.6, 60}, {d - 0.4, 60}, {d, 0}});
        talk(a, 0.5, 0.5 + line);
        a.lasts(d);
    }
    {
        auto& a = r.anim("Side_Run_Happy");
        run(a, 0.48, true, s);
    }
    {
        auto& a = r.anim("Idle2_To_Left");
        // Ends at 9 degrees, the angle at which Left_Idle and Left_Idle_EB begin and end, so the
        // head does not jump when one of them follows. Change the three together.
        a.rotate("head", {{0, 0}, {0.6, 9}});
        // The zero keys pin the body to its rest place for the whole move.
        a.move("body", {{0, 0, 0}, {0.6, 0, 0}});
    }
    {
        auto& a = r.anim("Left_Idle_EB");
        a.rotate("head", {{0, 9}, {0.8, 11}, {1.6, 9}});
        breathe(a, "body", 1.6);
        blink(a, {0.9});
    }
    {
        auto& a = r.anim("Left_Idle");
        a.rotate("head", {{0, 9}, {0.8, 11}, {1.6, 9}});
        breathe(a, "body", 1.6);
    }
}

void buildCatcher(Rig& r) {
    // The small heroine of the letter game, with a bag to catch the letters in. She faces right; the
    // scene mirrors her to walk left. A caught letter falls to about 345 points above her feet (the
    // scene shows her at 0.9): she lifts the bag over her head to just that height.
    const double s = 0.45;
    // The lift that brings the bag's centre over her head. Across, bone 51.75, move -26.75 and
    // slot offset -25 add up to 0, the middle of her body; upwards, bone 112.5 and move 237.5 make
    // 350. Both follow from the bone's place in addHeroineBody and change with it.
    const double bagUpX = -115 * s - kBagInward, bagUpY = 350 - 250 * s;
    addHeroineParts(r, s, true);
    addHeroineBody(r, s, true);
    {
        auto& a = r.anim("Idle_EB");
        idle(a, 2.0, {1.2});
    }
    {
        auto& a = r.anim("Idle");
        idle(a, 2.0, {});
    }
    {
        auto& a = r.anim("Left");
        lookTo(a, 1.5, 10);
    }
    {
        auto& a = r.anim("Right");
        lookTo(a, 1.5, -10);
    }
    {
        auto& a = r.anim("Random");
        hop(a, 1.6, 2, 20);
    }
    {
        auto& a = r.anim("Lookaround");
        a.rotate("head", {{0, 0}, {0.5, 12}, {1.2, 12}, {1.7, -12}, {2.4, -12}, {2.8, 0}});
        blink(a, {1.4});
    }
    {
        auto& a = r.anim("End_Idle_EB");
        idle(a, 1.2, {0.6});
    }
    {
        auto& a = r.anim("End_Idle");
        idle(a, 1.2, {});
    }
    {
        auto& a = r.anim("Start");
        hop(a, 0.8, 1, 25);
        a.show("Mouth", {{0, "mouth_open"}, {0.7, "mouth"}});
    }
    // The walk: Walk1 takes the first step and ends where the Walk2 loop begins (left leg forward),
    // so the legs never jump. Two steps a cycle of 0.5 s, about 48 units each at the scene's size:
    // her feet keep pace with the 200 units a second she is moved at.
    const double stride = 22, armSwing = 18;
    {
        auto& a = r.anim("Walk1");
        a.rotate("legL", {{0, 0}, {0.3, stride}});
        a.rotate("legR", {{0, 0}, {0.3, -stride}});
        // Only the left arm swings. The right one has no keys in Walk1 and Walk2 and stays in its
        // rest pose beside the bag, which does not swing either.
        a.rotate("armL", {{0, 0}, {0.3, -armSwing}});
        a.rotate("body", {{0, 0}, {0.3, -4}});
        a.move("body", {{0, 0, 0}, {0.3, 0, 0}});
    }
    {
        auto& a = r.anim("Walk2");
        a.rotate("legL", {{0, stride}, {0.25, -stride}, {0.5, stride}});
        a.rotate("legR", {{0, -stride}, {0.25, stride}, {0.5, -stride}});
        a.rotate("armL", {{0, -armSwing}, {0.25, armSwing}, {0.5, -armSwing}});
        // Two equal keys hold the lean that Walk1 ended with.
        a.rotate("body", {{0, -4}, {0.5, -4}});
        // Highest where the legs pass each other, lowest at the long steps.
        a.move("body", {{0, 0, 0}, {0.125, 0, 6}, {0.25, 0, 0}, {0.375, 0, 6}, {0.5, 0, 0}});
        a.rotate("pigtailL", swing(0.5, 8, 2));
        a.rotate("pigtailR", swing(0.5, -8, 2));
    }
    {
        // Catch: the bag goes up over her head to take the falling letter.
        auto& a = r.anim("Walk3");
        // One key holds for the whole animation, so the legs are keyed at rest instead of being
        // left without a timeline.
        a.rotate("legL", {{0, 0}});
        a.rotate("legR", {{0, 0}});
        a.rotate("armL", {{0, 0}, {0.35, -150}, {0.6, -150}});
        a.rotate("armR", {{0, 0}, {0.35, 150}, {0.6, 150}});
        // Reaches the top at 0.35 s together with the arms, and both hold until 0.6. As the bag is
        // not tied to the hands, the times must be kept equal by hand.
        a.move("bag", {{0, 0, 0}, {0.35, bagUpX, bagUpY}, {0.6, bagUpX, bagUpY}});
        a.rotate("head", {{0, 0}, {0.3, 8}, {0.6, 8}});
        a.show("Mouth", {{0, "mouth"}, {0.3, "mouth_open"}});
    }
    {
        // The bag comes down with the letter in it. Short: the letter game's tap lock after a catch
        // ends 0.3 s after Walk3, and her praise waits for the end of this.
        auto& a = r.anim("Walk4");
        // The arms, bag, head and mouth all start from the values Walk3 ends with, so the two play
        // as one movement. A change to the end of Walk3 has to be made here too.
        a.rotate("armL", {{0, -150}, {0.2, 0}});
        a.rotate("armR", {{0, 150}, {0.2, 0}});
        // Bobs 10 units higher for a moment, as if the letter had landed, and then drops to her
        // side.
        a.move("bag", {{0, bagUpX, bagUpY}, {0.07, bagUpX, bagUpY + 10}, {0.2, 0, 0}});
        a.rotate("head", {{0, 8}, {0.2, 0}});
        a.show("Mouth", {{0, "mouth_open"}, {0.18, "mouth"}});
    }
    {
        auto& a = r.anim("End");
        hop(a, 2.0, 3, 35);
        armsUp(a, 2.0, 150);
        // The times 0.25 and 1.75 are those armsUp uses for a length of 2.0, so the bag rises and
        // falls with the hands.
        a.move("bag", {{0, 0, 0}, {0.25, bagUpX, bagUpY}, {1.75, bagUpX, bagUpY}, {2.0, 0, 0}});
        a.show("Mouth", {{0, "mouth_open"}, {1.8, "mouth"}});
    }
}

// The cat ---------------------------------------------------------------------------------------

const Rgb kFur = hex(0xa98bd1);

void buildCat(Rig& r) {
    // A lilac cat that faces left; the scenes mirror it to run right.
    r.part("cat_body", 250, 140, [](cairo_t* cr, double w, double h) {
        pathEllipse(cr, w / 2, h / 2, w * 0.47, h * 0.44);
        candyFill(cr, kFur, 4);
        pathEllipse(cr, w * 0.4, h * 0.62, w * 0.25, h * 0.25);
        flatFill(cr, lighter(kFur, 0.5), 0.8);
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, w * (0.55 + i * 0.1), h * 0.1);
            cairo_line_to(cr, w * (0.58 + i * 0.1), h * 0.35);
            outline(cr, darker(kFur, 0.25), 6);
        }
    });
    r.part("cat_head", 180, 170, [](cairo_t* cr, double w, double h) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, w / 2 + side * w * 0.12, h * 0.3);
            cairo_line_to(cr, w / 2 + side * w * 0.4, h * 0.02);
            cairo_line_to(cr, w / 2 + side * w * 0.45, h * 0.42);
            cairo_close_path(cr);
            candyFill(cr, kFur, 4);
        }
        pathEllipse(cr, w / 2, h * 0.6, w * 0.45, h * 0.38);
        candyFill(cr, kFur, 4);
        pathPolygon(cr, w * 0.5, h * 0.68, w * 0.05, 3, 90);
        flatFill(cr, pink);
        for (int side = -1; side <= 1; side += 2)
            for (int i = -1; i <= 1; ++i) {
                cairo_new_path(cr);
                cairo_move_to(cr, w / 2 + side * w * 0.12, h * 0.72);
                cairo_line_to(cr, w / 2 + side * w * 0.42, h * (0.7 + i * 0.06));
                outline(cr, darker(kFur, 0.4), 2);
            }
        cairo_new_path(cr);
        cairo_arc(cr, w * 0.45, h * 0.74, w * 0.05, 0.1 * kPi, 0.9 * kPi);
        cairo_arc(cr, w * 0.55, h * 0.74, w * 0.05, 0.1 * kPi, 0.9 * kPi);
        outline(cr, ink, 3);
    });
    r.part("eyes", 110, 40, [](cairo_t* cr, double w, double h) {
        for (int side = -1; side <= 1; side += 2) {
            pathEllipse(cr, w / 2 + side * w * 0.27, h / 2, w * 0.14, h * 0.45);
            candyFill(cr, hex(0x7ee08a), 3);
            pathEllipse(cr, w / 2 + side * w * 0.27, h / 2, w * 0.04, h * 0.38);
            flatFill(cr, ink);
        }
    });
    r.part("eyes_closed", 110, 40, [](cairo_t* cr, double w, double h) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_arc(cr, w / 2 + side * w * 0.27, h * 0.25, w * 0.11, 0.15 * kPi, 0.85 * kPi);
            outline(cr, ink, 4);
        }
    });
    r.part("cat_tail", 50, 170, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.5, h * 0.98);
        cairo_curve_to(cr, w * 0.1, h * 0.6, w * 0.9, h * 0.4, w * 0.5, h * 0.06);
        setColor(cr, darker(kFur, 0.3));
        cairo_set_line_width(cr, w * 0.5);
        // Keeps the path for the second stroke. The dark stroke is 25 wide and the fur one over it
        // 19, which leaves a dark edge of 3 on each side.
        cairo_stroke_preserve(cr);
        setColor(cr, kFur);
        cairo_set_line_width(cr, w * 0.38);
        cairo_stroke(cr);
    });
    r.part("cat_leg", 40, 90, [](cairo_t* cr, double w, double h) {
        pathRoundedRect(cr, w * 0.15, 0, w * 0.7, h * 0.96, w * 0.32);
        candyFill(cr, kFur, 3);
        pathEllipse(cr, w / 2, h * 0.86, w * 0.34, h * 0.1);
        flatFill(cr, white, 0.8);
    });
    r.bone("root", "", 0, 0);
    r.bone("body", "root", 0, 120);
    // Unlike the heroine's legs, these hang from the body, so they bob and stretch with it. The
    // bone is at 120 - 30 = 90, and the picture, 90 high and centred 45 lower, ends exactly on the
    // ground.
    r.bone("legBL", "body", 55, -30);
    r.bone("legBR", "body", 85, -30);
    r.bone("legFL", "body", -75, -30);
    r.bone("legFR", "body", -45, -30);
    // The rotation leans the tail to the right, away from the head. The tail is drawn from its
    // lower end up, and its slot is raised by 80 so that this end sits at the bone.
    r.bone("tail", "body", 115, 20, -30);
    r.bone("head", "body", -110, 55);
    // The tail and the two R legs are drawn before the body and lie behind it; the two L legs come
    // after it and lie in front.
    r.slot("Tail", "tail", "cat_tail", 0, 80);
    r.slot("LegBR", "legBR", "cat_leg", 0, -45);
    r.slot("LegFR", "legFR", "cat_leg", 0, -45);
    r.slot("Body", "body", "cat_body", 0, 0);
    r.slot("LegBL", "legBL", "cat_leg", 0, -45);
    r.slot("LegFL", "legFL", "cat_leg", 0, -45);
    r.slot("Head", "head", "cat_head", 0, 60);
    r.slot("Eyes", "head", "eyes", 0, 65);
    r.attach("Eyes", "eyes_closed", 0, 65);

    {
        auto& a = r.anim("Run_EB");
        const double d = 0.4;
        // Diagonal legs move together: front left with back right, and the other pair the opposite
        // way.
        a.rotate("legFL", swing(d, 35, 1));
        a.rotate("legBR", swing(d, 35, 1));
        a.rotate("legFR", swing(d, -35, 1));
        a.rotate("legBL", swing(d, -35, 1));
        a.move("body", {{0, 0, 0}, {d / 4, 0, 12}, {d / 2, 0, 0}, {3 * d / 4, 0, 12}, {d, 0, 0}});
        a.rotate("tail", swing(d, 10, 1, 0));
        blink(a, {0.2});
    }
    {
        auto& a = r.anim("Idle_Happy_EB");
        a.rotate("tail", swing(2.0, 25, 2));
        a.rotate("head", {{0, 0}, {0.5, -10}, {1.5, -10}, {2.0, 0}});
        blink(a, {1.0});
    }
    {
        auto& a = r.anim("Happy");
        // Two leaps, the second half as high. The root moves, so the legs leave the ground as
        // well.
        a.move("root", {{0, 0, 0}, {0.3, 0, 50}, {0.6, 0, 0}, {0.9, 0, 25}, {1.2, 0, 0}});
        a.rotate("tail", swing(1.2, 30, 2));
    }
    {
        auto& a = r.anim("Idle");
        breathe(a, "body", 2.0, 0.03);
        a.rotate("tail", swing(2.0, 12, 1));
    }
    {
        auto& a = r.anim("Idle_EB");
        breathe(a, "body", 2.0, 0.03);
        a.rotate("tail", swing(2.0, 12, 1));
        blink(a, {1.1});
    }
}

// Tractors --------------------------------------------------------------------------------------

// The three tractor skeletons are one tractor on three stretches of its track; each trailer is
// loaded in this order (the first four candies lie on the trailer's floor, the last three on top).
const std::vector<std::string>& tractorLoadOrder(const std::string& tractor) {
    // Slot names, and the position in the list is the candy's place on the trailer. The lists are
    // static because the function returns a reference to them.
    static const std::vector<std::string> tractor1 = {"Candy_6 copy 2", "Candy_6 copy 3", "Candy_6 copy 4",
                                                      "Candy_6 copy 5", "Candy_6 copy 6", "Candy_6 copy 7",
                                                      "Candy_6 copy 8"};
    // The numbers in the names do not follow the loading order here: Candy_6 goes on first and
    // Candy_1 last.
    static const std::vector<std::string> tractor24 = {"Candy_6", "Candy_7", "Candy_4", "Candy_5",
                                                       "Candy_3", "Candy_2", "Candy_1"};
    static const std::vector<std::string> tractor3 = {"Candy_6",        "Candy_6 copy",   "Candy_6 copy 2",
                                                      "Candy_6 copy 3", "Candy_6 copy 4", "Candy_6 copy 5",
                                                      "Candy_6 copy 6"};
    // Any name other than Tractor1 and Tractor3 gets this last list, Tractor2_4 among them.
    return tractor == "Tractor1" ? tractor1 : tractor == "Tractor3" ? tractor3 : tractor24;
}

void buildTractor(Rig& r, Rgb colour, const std::string& tractor,
                  const std::vector<std::string>& candySlots) {
    // Facing left: bonnet on the left, cab in the middle, a trailer of candies behind on the right.
    r.part("tractor_body", 190, 130, [colour](cairo_t* cr, double w, double h) {
        pathRoundedRect(cr, w * 0.02, h * 0.42, w * 0.96, h * 0.4, 14);
        candyFill(cr, colour, 4);
        pathRoundedRect(cr, w * 0.45, h * 0.02, w * 0.45, h * 0.5, 12);
        candyFill(cr, colour, 4);
        pathRoundedRect(cr, w * 0.52, h * 0.1, w * 0.3, h * 0.28, 8);
        candyFill(cr, hex(0xbfe6fb), 3);
        pathRoundedRect(cr, w * 0.12, h * 0.18, w * 0.06, h * 0.28, 4);
        candyFill(cr, hex(0x555566), 2);
        shine(cr, w * 0.3, h * 0.5, w * 0.12, h * 0.05, 0.5);
    });
    r.part("wheel_big", 86, 86, [](cairo_t* cr, double w, double h) {
        pathCircle(cr, w / 2, h / 2, w * 0.47);
        candyFill(cr, hex(0x3b3346), 4);
        pathCircle(cr, w / 2, h / 2, w * 0.25);
        candyFill(cr, yellow, 3);
        // Four spokes a quarter turn apart form a cross over the hub, which lets the eye follow
        // the wheel as it turns.
        for (int i = 0; i < 4; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, w / 2, h / 2);
            cairo_line_to(cr, w / 2 + w * 0.4 * std::cos(i * kPi / 2),
                          h / 2 + h * 0.4 * std::sin(i * kPi / 2));
            outline(cr, hex(0x6a6078), 5);
        }
    });
    r.part("wheel_small", 56, 56, [](cairo_t* cr, double w, double h) {
        pathCircle(cr, w / 2, h / 2, w * 0.47);
        candyFill(cr, hex(0x3b3346), 4);
        pathCircle(cr, w / 2, h / 2, w * 0.22);
        candyFill(cr, yellow, 2);
    });
    r.part("trailer", 150, 74, [](cairo_t* cr, double w, double h) {
        pathRoundedRect(cr, w * 0.02, h * 0.3, w * 0.96, h * 0.6, 10);
        candyFill(cr, hex(0xc98a4b), 4);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h * 0.6);
        cairo_line_to(cr, -20, h * 0.6);
        outline(cr, hex(0x555566), 6);
    });
    r.part("trailer_wheel", 44, 44, [](cairo_t* cr, double w, double h) {
        pathCircle(cr, w / 2, h / 2, w * 0.46);
        candyFill(cr, hex(0x3b3346), 3);
        pathCircle(cr, w / 2, h / 2, w * 0.2);
        candyFill(cr, white, 2);
    });
    const Rgb candyColours[] = {pink, yellow, sky, lime, orange, purple, red};
    for (int i = 0; i < 7; ++i) {
        // A copy for the lambda to keep: the drawing happens in write, when the array of colours
        // is gone.
        Rgb cc = candyColours[i];
        r.part("candy" + std::to_string(i + 1), 54, 34, [cc](cairo_t* cr, double w, double h) {
            drawWrappedCandy(cr, w / 2, h / 2, h * 0.36, cc, 0);
        });
    }
    r.bone("root", "", 0, 0);
    r.bone("body", "root", 0, 70);
    r.bone("wheelB", "body", 35, -25);
    r.bone("wheelF", "body", -60, -38);
    r.bone("trailer", "body", 175, -18);
    // Its centre is at 70 - 18 - 30 = 22 above the root, half the wheel's 44, so it just touches
    // the ground.
    r.bone("trailerWheel", "trailer", 0, -30);
    r.slot("Trailer", "trailer", "trailer", 0, 0);
    r.slot("TrailerWheel", "trailerWheel", "trailer_wheel", 0, 0);
    // Load slots: candies heaped on the trailer, the scene shows them as the tractor collects. The
    // floor row is drawn first so that the top row lies on it.
    const double spots[][2] = {{-51, 18}, {-17, 18}, {17, 18}, {51, 18}, {-34, 40}, {0, 40}, {34, 40}};
    const std::vector<std::string>& order = tractorLoadOrder(tractor);
    std::vector<std::pair<std::size_t, std::string>> loads;
    for (const std::string& slot : candySlots) {
        // The index in the loading order is the spot on the trailer. A name that is not in the
        // list gives 7, and 7 % 7 = 0 puts it on the first spot.
        auto at = std::find(order.begin(), order.end(), slot);
        loads.push_back({static_cast<std::size_t>(at - order.begin()) % 7, slot});
    }
    // Puts the slots in loading order whatever order the caller gave, because the order of adding
    // is the order of drawing.
    std::stable_sort(loads.begin(), loads.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The spot picks both place and picture, not the number in the slot's name: Candy_3 of
    // Tractor2_4 has index 4, so it shows candy5 at (-34, 40), the first place of the top row.
    for (const auto& [spot, slot] : loads)
        r.slot(slot, "trailer", "candy" + std::to_string(spot + 1), spots[spot][0], spots[spot][1]);
    r.slot("Body", "body", "tractor_body", 0, 0);
    r.slot("WheelB", "wheelB", "wheel_big", 0, 0);
    r.slot("WheelF", "wheelF", "wheel_small", 0, 0);
    {
        auto& a = r.anim("Run_EB");
        const double d = 0.4;
        // One full turn in steps of 120 degrees, counterclockwise as for driving left. Steps below
        // 180 keep the direction clear even to a runtime that takes the shorter way between two
        // keys, for which a single step from 0 to 360 would be no turn at all.
        for (const char* b : {"wheelB", "wheelF", "trailerWheel"})
            a.rotate(b, {{0, 0}, {d / 3, 120}, {2 * d / 3, 240}, {d, 360}});
        a.move("body", {{0, 0, 0}, {d / 4, 0, 3}, {d / 2, 0, 0}, {3 * d / 4, 0, 3}, {d, 0, 0}});
    }
    {
        auto& a = r.anim("Idle_EB");
        std::vector<std::array<double, 3>> shake;
        // Eleven keys 0.1 s apart, up by 2 on the odd ones. The last one is even, so the shaking
        // engine ends at rest and can loop.
        for (int i = 0; i <= 10; ++i)
            shake.push_back({i * 0.1, 0, i % 2 ? 2.0 : 0.0});
        a.move("body", shake);
    }
    {
        auto& a = r.anim("Idle");
        a.move("body", {{0, 0, 0}, {0.6, 0, 1.5}, {1.2, 0, 0}});
    }
}

// Butterfly -------------------------------------------------------------------------------------

void buildButterfly(Rig& r) {
    // Four colourings in one skeleton; the scene hides all but the orange and blue one.
    struct Look {
        const char* prefix;
        // Stands between the prefix and the slot's number. Only the last colouring has one, so its
        // slots are pinkButterfly_1 to _3 while the others run like orangeButterfly1.
        const char* sep;
        Rgb upper, lower;
    };
    const Look looks[] = {{"orangeBlueButterfly", "", orange, sky},
                          {"orangeButterfly", "", orange, yellow},
                          {"pinkBlueButterfly", "", pink, sky},
                          {"pinkButterfly", "_", pink, lilac}};
    r.bone("root", "", 0, 0);
    r.bone("body", "root", 0, 0);
    r.bone("wingL", "body", -8, 10);
    r.bone("wingR", "body", 8, 10);
    for (const auto& look : looks) {
        std::string base = look.prefix;
        Rgb up = look.upper, low = look.lower;
        r.part(base + "_wing", 190, 200, [up, low](cairo_t* cr, double w, double h) {
            pathEllipse(cr, w * 0.5, h * 0.32, w * 0.45, h * 0.3);
            candyFill(cr, up, 5);
            pathEllipse(cr, w * 0.45, h * 0.75, w * 0.32, h * 0.22);
            candyFill(cr, low, 5);
            pathCircle(cr, w * 0.55, h * 0.3, w * 0.1);
            flatFill(cr, white, 0.8);
        });
        r.part(base + "_body", 40, 150, [](cairo_t* cr, double w, double h) {
            pathEllipse(cr, w / 2, h * 0.55, w * 0.35, h * 0.42);
            candyFill(cr, hex(0x4a2a5a), 3);
            pathCircle(cr, w / 2, h * 0.12, w * 0.3);
            candyFill(cr, hex(0x4a2a5a), 3);
        });
    }
    for (const auto& look : looks) { // the right wing is the left one mirrored
        std::string base = look.prefix, sep = look.sep;
        // The wing is 190 wide and its centre 90 out from the bone, so its inner edge lies just
        // past the hinge. Narrowing the bone therefore folds the wing towards the body.
        r.slot(base + sep + "1", "wingL", base + "_wing", -90, 0, 0);
        r.slot(base + sep + "2", "wingR", base + "_wing", 90, 0, 0, -1);
        r.slot(base + sep + "3", "body", base + "_body", 0, 0);
    }
    // The wing and body bones are shared by all four colourings, so this one animation flaps
    // whichever of them the scene shows.
    auto& a = r.anim("Fly_orangeBlue1");
    // A flap is the wing narrowed to a quarter and opened again. The right wing takes the same
    // positive factors, as its mirroring sits in the attachment and not in the bone.
    a.scale("wingL", {{0, 1, 1}, {0.15, 0.25, 1}, {0.3, 1, 1}});
    a.scale("wingR", {{0, 1, 1}, {0.15, 0.25, 1}, {0.3, 1, 1}});
    a.move("body", {{0, 0, 0}, {0.15, 0, 10}, {0.3, 0, 0}});
}

} // namespace

// A text that changes when the recipe's output should. It has to cover what the builders use from
// outside: a builder that starts to measure another voice line needs that line's length added
// here.
std::string skeletonRecipeKey(const Entry& e, const VoiceLength& voice) {
    std::ostringstream k;
    k << kSkeletonVersion;
    // True when the name begins with Tractor, so all three get the extra number; a key then reads
    // 13|tractor3.
    if (e.recipe.rfind("Tractor", 0) == 0)
        k << "|tractor" << kTractorVersion;
    if (e.recipe == "Popup") {
        k.precision(3);
        // Only buildPopup uses voice lengths, and these are the three it asks for. They are
        // written with exactly three decimals, so a difference too small to show in milliseconds
        // leaves the key alone.
        k << '|' << std::fixed << voice("Are you ready for the fun.mp3") << '|' << voice("tap_1.mp3") << '|'
          << voice("tap_2.mp3");
    }
    return k.str();
}

// Keep this list in step with makeSkeleton, which does not refuse unknown names but builds a
// tractor from them.
bool hasSkeletonRecipe(const Entry& e) {
    for (const char* known : {"Popup", "Phase_3", "Cat", "Tractor1", "Tractor2_4", "Tractor3", "Butterfly"})
        if (e.recipe == known)
            return true;
    return false;
}

// Picks the builder by recipe and returns what write returns, empty for success. A slot naming a
// part that was never added makes the Rig throw instead of returning a text.
std::string makeSkeleton(const Entry& e, const Job& job, const VoiceLength& voice) {
    if (e.recipe == "Popup") {
        Rig r("Popup", 560, 740);
        buildPopup(r, voice);
        return r.write(job);
    }
    if (e.recipe == "Phase_3") {
        Rig r("Phase_3", 330, 430);
        buildCatcher(r);
        return r.write(job);
    }
    if (e.recipe == "Cat") {
        Rig r("Cat", 420, 320);
        buildCat(r);
        return r.write(job);
    }
    if (e.recipe == "Butterfly") {
        Rig r("Butterfly", 400, 220);
        buildButterfly(r);
        return r.write(job);
    }
    // The last case takes every other recipe. The recipe's name becomes the file stem and selects
    // the loading order, the slots come from the entry, and the red is the same for all the
    // tractors.
    Rig r(e.recipe, 420, 160);
    buildTractor(r, hex(0xe5393b), e.recipe, e.slots);
    return r.write(job);
}

} // namespace lv::assets
