// The engine's own loaders read every skeleton, atlas and particle file of the default pack without an
// error or a skipped part, so that what the scenes load is what the generator wrote.
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonData.h"
#include "tools/assets/Catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace lv::assets;

namespace {

// Runs the engine's atlas, skeleton and particle parsers over the catalogue's entries and compares
// what they return with what each entry lists. Both tests walk entries(), pick their Kind, and
// read the file as raw bytes through readPackFile(), which gives an empty string when the file
// can't be opened. The skeleton test must parse the atlas first, because parseSkeleton() takes the
// parsed atlas as input.
std::string readPackFile(const std::string& rel) {
    std::ifstream in(std::string(LV_ASSET_DIR) + "/" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string joined(const std::vector<std::string>& notes) {
    std::string out;
    for (const auto& n : notes)
        out += "\n  " + n;
    return out;
}

} // namespace

TEST(EngineLoadsPack, SkeletonsParseWithoutSkippedParts) {
    for (const auto& e : entries()) {
        if (e.kind != Kind::Skeleton)
            continue;
        SCOPED_TRACE(e.name);
        // Drops the five characters of ".json", so "Cat.json" gives "Cat", which names both the
        // atlas file and its page picture.
        std::string stem = e.name.substr(0, e.name.size() - 5);
        eng::AtlasParseResult atlas = eng::parseAtlas(readPackFile("skeletons/" + stem + ".atlas"));
        ASSERT_TRUE(atlas.error.empty()) << atlas.error;
        EXPECT_TRUE(atlas.notes.empty()) << joined(atlas.notes);
        // An ASSERT, not an EXPECT, because the next line reads pages[0]. A failed ASSERT leaves
        // the whole test, so the entries after this one are not checked in that run.
        ASSERT_EQ(atlas.atlas.pages.size(), 1u);
        EXPECT_EQ(atlas.atlas.pages[0].name, stem + ".png");

        eng::SkeletonParseResult skel =
            eng::parseSkeleton(readPackFile("skeletons/" + e.name), atlas.atlas, 1.0f);
        ASSERT_TRUE(skel.error.empty()) << skel.error;
        ASSERT_NE(skel.data, nullptr);
        EXPECT_TRUE(skel.notes.empty()) << joined(skel.notes);
        for (const auto& anim : e.animations) {
            const eng::AnimationData* a = skel.data->findAnimation(anim);
            ASSERT_NE(a, nullptr) << anim;
            EXPECT_GT(a->duration, 0.0f) << anim;
        }
        for (const auto& slot : e.slots)
            EXPECT_GE(skel.data->findSlot(slot), 0) << slot;
        // This walks what the file holds, not what the catalogue lists, so a slot that e.slots
        // leaves out is checked too.
        for (const auto& slot : skel.data->slots)
            for (const auto& a : slot.attachments)
                EXPECT_GE(a.region, 0) << slot.name << "/" << a.name << " has no atlas region";
    }
}

TEST(EngineLoadsPack, ParticleFilesParse) {
    for (const auto& e : entries()) {
        if (e.kind != Kind::Particle)
            continue;
        eng::ParticleDef def;
        std::string error;
        ASSERT_TRUE(eng::ParticleDef::parse(readPackFile("particles/" + e.name), def, error))
            << e.name << ": " << error;
        // A def with no particles or no lifetime could parse without an error, so both are checked
        // apart from the parse result.
        EXPECT_GT(def.maxParticles, 0) << e.name;
        EXPECT_GT(def.life, 0.0f) << e.name;
        EXPECT_EQ(def.textureFile, e.texture) << e.name;
    }
}
