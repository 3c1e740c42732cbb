// Loading skeleton files and atlases: the fixture as it should parse, and damaged files that must give
// an empty skeleton with one log line.
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace eng;

// Ends in a slash, so file names are appended directly.
const std::string kFixtures = std::string(LV_SOURCE_DIR) + "/tests/engine/skeleton/fixtures/";

// Reads in binary so the parsers get the bytes, line ends included, exactly as stored. A file that
// can't be opened gives an empty string, not an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects messages of level Warn and above for as long as it lives, then puts the previous sink
// back. The sink holds a pointer to this object, so it must not be copied or moved, and nested
// ones must end in reverse order, as locals do.
struct LogLines {
    LogLines() {
        previous = log::setSink([this](LogLevel level, const std::string&, const std::string& message) {
            if (level >= LogLevel::Warn)
                lines.push_back(message);
        });
    }
    ~LogLines() { log::setSink(previous); }
    std::vector<std::string> lines;
    log::Sink previous;
};

AtlasData fixtureAtlas() {
    return parseAtlas(readText(kFixtures + "Blob.atlas")).atlas;
}

// A skeleton with one bone and one slot, with `animations` spliced in as the animations object.
std::string withAnimations(const std::string& animations) {
    // The argument is pasted in unescaped, so it has to be a complete JSON value. Broken syntax
    // would be refused as bad JSON before the rule under test is reached.
    return R"({"bones":[{"name":"root"}],"slots":[{"name":"S","bone":"root","attachment":"body"}],
              "attachments":{"S":{"body":{}}},"animations":)" +
           animations + "}";
}

TEST(SkeletonLoader, FixtureParsesWithFileOrderDurationsAndResolvedPictures) {
    LogLines log;
    // Loaded at scale 2, so lengths below are twice those in the file while times stay as they
    // are.
    auto data = loadSkeletonData(kFixtures + "Blob.json", kFixtures + "Blob.atlas", 2);
    ASSERT_FALSE(data->empty());
    EXPECT_TRUE(log.lines.empty());

    // The size checks are ASSERTs because the lines after them index into the lists.
    ASSERT_EQ(data->bones.size(), 3u);
    // Parents are indices into the same list: root is 0, body 1 and head 2, so head's parent is 1.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[1].y, 40); // 20 at scale 2
    ASSERT_EQ(data->slots.size(), 2u);
    EXPECT_EQ(data->slots[1].name, "Head");
    // Two lookups by index: the slot's setupAttachment picks from its own attachments, and the
    // attachment's region picks from the atlas regions.
    const AttachmentData& head = data->slots[1].attachments[data->slots[1].setupAttachment];
    EXPECT_EQ(data->atlas.regions[head.region].name, "head");
    EXPECT_FLOAT_EQ(head.width, 40);

    // File order, not alphabetical; a duration is the last key over all timelines.
    ASSERT_EQ(data->animations.size(), 2u);
    EXPECT_EQ(data->animations[0].name, "Wave");
    EXPECT_FLOAT_EQ(data->animations[0].duration, 0.5f);
    EXPECT_EQ(data->animations[1].name, "Walk");
    EXPECT_FLOAT_EQ(data->animations[1].duration, 1.0f);
    // Translations scale with the skeleton, angles do not.
    const BoneTimeline& translate = data->animations[1].bones[1];
    EXPECT_EQ(translate.property, BoneProperty::Translate);
    // The file moves the body to x 10, which is 20 at scale 2. The curve belongs to the key that
    // starts a stretch, so Stepped on key 0 holds the first place until key 1.
    EXPECT_FLOAT_EQ(translate.keys[1].value[0], 20);
    EXPECT_EQ(translate.keys[0].curve, Curve::Stepped);

    // The page picture is not in any pack: it is taken from beside the atlas.
    EXPECT_EQ(data->atlas.pages[0].file, kFixtures + "Blob.png");
}

TEST(SkeletonLoader, MissingOrBrokenFilesGiveAnEmptySkeletonAndOneLogLine) {
    // Not a folder but the start of a file name. The process id keeps test runs at the same time
    // from overwriting each other's files.
    const std::string folder = testing::TempDir() + "skeleton-loader-" + std::to_string(::getpid()) + "-";
    const std::string broken = folder + "broken.json";
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything loads it. The text stops after the first bone, inside an open array.
    std::ofstream(broken) << R"({"bones": [ {"name": "root"}, )";
    const std::string emptyAtlas = folder + "empty.atlas";
    std::ofstream(emptyAtlas) << "";
    struct Case {
        std::string skeleton, atlas;
    } cases[] = {
        {kFixtures + "Nothing.json", kFixtures + "Blob.atlas"},
        {kFixtures + "Blob.json", kFixtures + "Nothing.atlas"},
        {broken, kFixtures + "Blob.atlas"},
        {kFixtures + "Blob.json", emptyAtlas},
        {kFixtures, kFixtures + "Blob.atlas"}, // a folder
    };
    // Each case damages one side, skeleton or atlas, and leaves the other good, so the single log
    // line can only come from that side.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skeleton + " / " + c.atlas);
        LogLines log;
        // A failed load still gives a node, one with empty data, and callers can go on using it.
        // The calls below must do nothing rather than crash.
        auto node = SkeletonNode::create(c.skeleton, c.atlas);
        EXPECT_TRUE(node->getData()->empty());
        EXPECT_TRUE(node->getAnimations().empty());
        EXPECT_FALSE(node->setAnimation(0, "Walk", true));
        node->update(1.0f);
        EXPECT_EQ(node->getCurrentAnimationName(0), "");
        // Counted after all the calls above, so neither the refused animation nor the update may
        // add a warning to the one from loading.
        EXPECT_EQ(log.lines.size(), 1u);
    }
    // The checks in the loop are EXPECTs, which don't leave the function, so the files are removed
    // even when a case fails.
    std::remove(broken.c_str());
    std::remove(emptyAtlas.c_str());
}

TEST(SkeletonLoader, MalformedSkeletonsAreRejectedWithAReason) {
    AtlasData atlas = fixtureAtlas();
    // A parser that recursed once per bracket without a limit could run out of stack here. The
    // expected outcome is an ordinary parse error.
    std::string deep(100000, '[');
    struct Case {
        const char* what;
        std::string json;
        const char* reason; // a part of the error text
    } cases[] = {
        {"empty text", "", "empty"},
        {"empty object", "{}", "no bones"},
        {"not an object", "[1, 2]", "expected an object"},
        {"deep nesting", deep, "not valid JSON"},
        {"bones of the wrong type", R"({"bones": 5})", "bones"},
        {"a bone without a name", R"({"bones": [{"x": 1}]})", "needs a name"},
        {"a number as text", R"({"bones": [{"name": "root", "x": "ten"}]})", "bones[0].x"},
        {"a missing parent", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "body"}]})", "parent"},
        {"a parent after its child (a cycle)",
         R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})", "parent"},
        {"a bone its own parent", R"({"bones": [{"name": "a", "parent": "a"}]})", "parent"},
        {"two bones of one name", R"({"bones": [{"name": "a"}, {"name": "a"}]})", "second bone"},
        {"a number beyond double", R"({"bones": [{"name": "a", "x": 1e999}]})", "JSON"},
        {"a number beyond float", R"({"bones": [{"name": "a", "rotation": 1e300}]})", "fit"},
        {"a length beyond float once scaled", R"({"bones": [{"name": "a", "y": 3e38}]})", "fit"},
        {"a slot on a missing bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "S", "bone": "b"}]})",
         "does not exist"},
        {"a bad colour",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "S", "bone": "a", "color": "red"}]})", "colour"},
        {"keys out of order",
         withAnimations(R"({"A": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}})"), "order"},
        {"a key before 0", withAnimations(R"({"A": {"bones": {"root": {"rotate": [{"time": -1}]}}}})"),
         "before time 0"},
        {"a timeline that is not a list", withAnimations(R"({"A": {"bones": {"root": {"rotate": 3}}}})"),
         "expected an array"},
        {"an animation that is not an object", withAnimations(R"({"A": []})"), "animations.A"},
    };
    // A parent has to be listed before its child, and this one rule also shuts out cycles: in a →
    // b → a, whichever bone comes first names a parent not yet read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scale of 3 matters to the length case: 3e38 fits a float, whose limit is about
        // 3.4e38, but 9e38 does not. The rotation of 1e300 fits a double but not a float, and
        // 1e999 fits neither.
        SkeletonParseResult result = parseSkeleton(c.json, atlas, 3);
        EXPECT_EQ(result.data, nullptr);
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
}

TEST(SkeletonLoader, EveryTruncationOfTheFixturesLoadsOrFailsCleanly) {
    std::string json = readText(kFixtures + "Blob.json");
    std::string atlasText = readText(kFixtures + "Blob.atlas");
    AtlasData atlas = fixtureAtlas();
    // Counts up to and including the last brace. Whitespace after it is left out, because a prefix
    // that lacks only that would be complete JSON and would rightly parse: for "{}" and a newline,
    // only the prefixes of 0 and 1 bytes are tried.
    size_t complete = json.rfind('}') + 1;
    for (size_t n = 0; n < complete; ++n) {
        SkeletonParseResult result = parseSkeleton(json.substr(0, n), atlas, 1);
        EXPECT_TRUE(result.data == nullptr) << "a prefix of " << n << " bytes parsed";
        EXPECT_FALSE(result.error.empty());
    }
    // An atlas has no closing mark, so a prefix may be a valid, shorter atlas and an error can't
    // be demanded. A cut inside a number also goes unseen: "12, 34" may end as "12, 3". What must
    // hold is that a region which is kept has a real size.
    for (size_t n = 0; n < atlasText.size(); ++n) {
        AtlasParseResult result = parseAtlas(atlasText.substr(0, n));
        for (const AtlasRegion& region : result.atlas.regions) {
            EXPECT_GT(region.width, 0);
            EXPECT_GT(region.height, 0);
        }
    }
}

TEST(SkeletonLoader, WhatTheRuntimeCanDoWithoutIsSkippedAndNoted) {
    AtlasData atlas = fixtureAtlas();
    // Valid JSON throughout, but with names that lead nowhere and features that are not supported.
    // Unlike the malformed cases, these must not cost the whole skeleton.
    std::string json = R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "S", "bone": "root", "attachment": "gone", "blend": "multiply"}],
      "attachments": {"S": {"gone": {"region": "nowhere"}, "mesh": {"type": "mesh"}}, "Ghost": {"x": {}}},
      "animations": {
        "A": {"bones": {"nobody": {"rotate": [{"time": 2, "angle": 5}]},
                        "root": {"shear": [{"time": 3}], "rotate": [{"time": 1, "curve": [0.2, 0, 0.8, 1]}]}},
              "slots": {"Nobody": {"color": [{"time": 4}]}}}
      }
    })";
    SkeletonParseResult result = parseSkeleton(json, atlas, 1);
    ASSERT_NE(result.data, nullptr) << result.error;
    const SkeletonData& data = *result.data;
    EXPECT_EQ(data.slots[0].blend, SlotBlend::Normal);
    // The mesh is dropped, while the attachment with an unknown region stays, with -1 in place of
    // a region index. Code that uses the index has to check for that.
    ASSERT_EQ(data.slots[0].attachments.size(), 1u);
    EXPECT_EQ(data.slots[0].attachments[0].region, -1);
    // Skipped timelines still count for the duration, so the game's timing stays that of the file.
    EXPECT_FLOAT_EQ(data.animations[0].duration, 4);
    // Only root's rotation is left: "nobody" is no bone, and shear is skipped. Its four-number
    // curve falls back to Linear.
    ASSERT_EQ(data.animations[0].bones.size(), 1u);
    EXPECT_EQ(data.animations[0].bones[0].keys[0].curve, Curve::Linear);
    // The text holds eight oddities: the blend, the region, the mesh, Ghost, nobody, shear, the
    // curve and Nobody. The bound leaves the exact number of notes open.
    EXPECT_GE(result.notes.size(), 6u);
}

TEST(SkeletonLoader, AtlasKeepsTheRegionsItCanReadAmongGarbage) {
    // A blank line ends a page, and the second page has CRLF line ends, which must not stick to
    // names or numbers. "huge" is too wide for a 32-bit int, and "past-the-edge" would reach x 68
    // on a page 64 wide.
    std::string text = "\n"
                       "Page.png\n"
                       "size: 64,32\n"
                       "format: RGBA8888\n"
                       "who knows: what\n"
                       "pma: true\n"
                       "good\n"
                       "  rotate: true\n"
                       "  xy: 1, 2\n"
                       "  size: 3, 4\n"
                       "  orig: 5, 6\n"
                       "  offset: 1, 1\n"
                       "  index: -1\n"
                       "  mystery: 12\n"
                       "\x01\x02\xff garbage without a colon\n"
                       "bad-xy\n"
                       "  xy: one, two\n"
                       "  size: 3, 4\n"
                       "huge\n"
                       "  xy: 0, 0\n"
                       "  size: 99999999999, 4\n"
                       "empty\n"
                       "  xy: 0, 0\n"
                       "  size: 0, 4\n"
                       "past-the-edge\n"
                       "  xy: 60, 0\n"
                       "  size: 8, 8\n"
                       "\r\n"
                       "Second.png\r\n"
                       "size: 8,8\r\n"
                       "other\r\n"
                       "  xy: 0, 0\r\n"
                       "  size: 8, 8\r\n";
    AtlasParseResult result = parseAtlas(text);
    // Bad regions become notes. The error stays empty as long as usable regions remain, unlike in
    // the hopeless texts at the end.
    ASSERT_TRUE(result.error.empty()) << result.error;
    const AtlasData& atlas = result.atlas;
    ASSERT_EQ(atlas.pages.size(), 2u);
    EXPECT_EQ(atlas.pages[0].width, 64);
    EXPECT_TRUE(atlas.pages[0].premultiplied);
    EXPECT_EQ(atlas.pages[1].name, "Second.png");

    ASSERT_EQ(atlas.regions.size(), 2u);
    // The size is kept as written even for a turned region: height is 4, not swapped with the
    // width of 3.
    const AtlasRegion& good = atlas.regions[0];
    EXPECT_EQ(good.name, "good");
    EXPECT_TRUE(good.rotated);
    EXPECT_EQ(good.x, 1);
    EXPECT_EQ(good.height, 4);
    EXPECT_EQ(good.origWidth, 5);
    EXPECT_EQ(good.offsetY, 1);
    EXPECT_EQ(atlas.regions[1].name, "other");
    EXPECT_EQ(atlas.regions[1].page, 1);
    EXPECT_EQ(atlas.regions[1].origWidth, 8); // orig defaults to size
    // Unknown keys such as "mystery" are passed over without a note, so they are not among the
    // five.
    EXPECT_EQ(result.notes.size(), 5u);       // the garbage line, bad-xy, huge, empty, past-the-edge

    // A page without regions counts as hopeless too. The last text is passed as a C string and
    // ends at its first zero byte, so the parser gets the eight bytes before it.
    for (const char* hopeless : {"", "\n\n\n", "Page.png\nsize: 4,4\n", "\x89PNG\r\n\x1a\n\x00\x00"}) {
        EXPECT_FALSE(parseAtlas(hopeless).error.empty()) << hopeless;
    }
}

} // namespace
