// The reader of compiled message catalogues: translations found by their original text, either byte
// order, and a damaged file rejected whole.
#include "engine/core/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;

// A catalogue file as msgfmt writes one: the header (magic, revision, count, the two tables' offsets,
// no hash table), the table of originals, the table of translations, then the strings, each ended by
// a NUL. `bigEndian` writes every word the other way round.
std::string moFile(const Messages& messages, bool bigEndian = false) {
    std::string out;
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(v >> (bigEndian ? 8 * (3 - i) : 8 * i));
    };
    const uint32_t count = static_cast<uint32_t>(messages.size());
    const uint32_t originals = 28, translations = originals + 8 * count;
    uint32_t at = translations + 8 * count;
    std::string strings;
    std::vector<std::pair<uint32_t, uint32_t>> idAt, textAt;
    for (const auto& [id, text] : messages) {
        idAt.emplace_back(static_cast<uint32_t>(id.size()), at + static_cast<uint32_t>(strings.size()));
        strings += id + '\0';
    }
    for (const auto& [id, text] : messages) {
        textAt.emplace_back(static_cast<uint32_t>(text.size()), at + static_cast<uint32_t>(strings.size()));
        strings += text + '\0';
    }
    for (uint32_t v : {0x950412deu, 0u, count, originals, translations, 0u, 0u})
        word(v);
    for (const auto& [length, offset] : idAt)
        word(length), word(offset);
    for (const auto& [length, offset] : textAt)
        word(length), word(offset);
    return out + strings;
}

const Messages kItalian = {{"", "Content-Type: text/plain; charset=UTF-8\n"},
                           {"Flavor", "Gusto"},
                           {"Yes", "Sì"},
                           {"Untranslated", ""},
                           {std::string("apple\0apples", 12), std::string("mela\0mele", 9)}};

TEST(MessageCatalogue, TranslatesWhatItHoldsAndAnswersTheRestAsItIs) {
    for (bool bigEndian : {false, true}) {
        eng::MessageCatalogue catalogue;
        ASSERT_TRUE(catalogue.load(moFile(kItalian, bigEndian)))
            << (bigEndian ? "big-endian" : "little-endian");
        EXPECT_EQ(catalogue.translate("Flavor"), "Gusto");
        EXPECT_EQ(catalogue.translate("Yes"), "Sì");
        EXPECT_EQ(catalogue.translate("apple"), "mela") << "a plural entry answers its first form";
        EXPECT_EQ(catalogue.translate("Untranslated"), "Untranslated");
        EXPECT_EQ(catalogue.translate("No"), "No");
        EXPECT_EQ(catalogue.translate(""), "") << "the header is no message";
        EXPECT_EQ(catalogue.size(), 3u);
    }
}

TEST(MessageCatalogue, RejectsDamagedFilesWhole) {
    const std::string good = moFile(kItalian);
    std::string badMagic = good, hugeCount = good, stringOutside = good, tableOutside = good;
    badMagic[0] = 'x';
    hugeCount[8] = '\xff', hugeCount[9] = '\xff';
    stringOutside[28 + 8 + 4] = '\xf0'; // the second original's offset points past the end
    tableOutside[12] = '\xf0';          // the originals' table lies past the end
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"too short for a header", good.substr(0, 20)},
        {"not a catalogue", badMagic},
        {"more messages than bytes", hugeCount},
        {"a string outside the file", stringOutside},
        {"a table outside the file", tableOutside},
        {"cut off in its strings", good.substr(0, good.size() - 6)}};
    for (const auto& [what, bytes] : damaged) {
        eng::MessageCatalogue catalogue;
        ASSERT_TRUE(catalogue.load(good));
        EXPECT_FALSE(catalogue.load(bytes)) << what;
        EXPECT_TRUE(catalogue.empty()) << what << ": nothing half-read stays";
        EXPECT_EQ(catalogue.translate("Flavor"), "Flavor") << what;
    }
    eng::MessageCatalogue missing;
    EXPECT_FALSE(missing.loadFile("/nonexistent/it.mo"));
}

} // namespace
