// Guided play tells the pack's voice lines from its sound effects by name: the catalogue decides.
#include "game/common/GuidedPlay.h"
#include "tools/assets/Catalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(GuidedPlayVoiceKinds, EveryVoiceLineIsAVoiceAndEverySoundEffectIsNot) {
    for (const lv::assets::Entry& e : lv::assets::entries()) {
        if (e.kind == lv::assets::Kind::Voice) {
            EXPECT_TRUE(game::isCharacterVoice(e.name)) << e.name;
        } else if (e.kind == lv::assets::Kind::Sound) {
            EXPECT_FALSE(game::isCharacterVoice(e.name)) << e.name;
        }
    }
}

// A word said alone is hard to catch: every line says at least two.
TEST(GuidedPlayVoiceKinds, NoVoiceLineIsASingleWord) {
    for (const lv::assets::Entry& e : lv::assets::entries())
        if (e.kind == lv::assets::Kind::Voice) {
            EXPECT_NE(e.text.find(' '), std::string::npos) << e.name << " says only \"" << e.text << '"';
        }
}

} // namespace
