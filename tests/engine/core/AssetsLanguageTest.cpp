// The pack's language folders: a language's copies stand in for the originals, what it lacks is the
// original (said once in the log), and without a language the folders are not seen at all.
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds a small pack on disk, with originals, Italian and Catalan copies and one plain
// sub-folder, then asks Assets for bare file names and compares the full paths it answers. Each
// test makes its own Assets with or without a language, while the fixture's log sink collects the
// lines said along the way, so that both the chosen file and the number of messages can be
// checked.
class AssetsLanguage : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("lollyvale-languages-" + std::to_string(::getpid()));
        for (const char* file : {"sounds/hello.mp3", "sounds/bye.mp3", "sounds/tap.mp3", "images/Title.png",
                                 "sounds/it/hello.mp3", "sounds/ca/hello.mp3", "sounds/ca/bye.mp3",
                                 "images/it/Title.png", "sounds/extra/whistle.mp3"})
            touch(file);
        // The sink holds on to this fixture, so TearDown has to put the previous one back before
        // the object goes.
        previous_ = eng::log::setSink([this](eng::LogLevel, const std::string& tag, const std::string& line) {
            lines_.push_back(tag + ": " + line);
        });
    }
    void TearDown() override {
        eng::log::setSink(previous_);
        fs::remove_all(root_);
    }
    void touch(const std::string& file) {
        fs::create_directories((root_ / file).parent_path());
        // Each file contains its own relative name, so no two copies are alike.
        std::ofstream(root_ / file) << file;
    }
    std::string path(const std::string& file) const { return (root_ / file).string(); }

    fs::path root_;
    std::vector<std::string> lines_;
    eng::log::Sink previous_;
};

TEST_F(AssetsLanguage, ALanguagesCopiesStandInAndWhatItLacksIsTheOriginalSaidOnce) {
    eng::Assets italian(root_.string(), "it");
    EXPECT_EQ(italian.fullPath("hello.mp3"), path("sounds/it/hello.mp3"));
    EXPECT_EQ(italian.fullPath("Title.png"), path("images/it/Title.png"));
    EXPECT_TRUE(lines_.empty());
    // The fallback goes straight to the original and never to another language's copy.
    EXPECT_EQ(italian.fullPath("bye.mp3"), path("sounds/bye.mp3")) << "Catalan has it, Italian does not";
    EXPECT_EQ(italian.fullPath("bye.mp3"), path("sounds/bye.mp3"));
    EXPECT_EQ(italian.fullPath("tap.mp3"), path("sounds/tap.mp3"));
    // Three lookups fell back, two for bye.mp3 and one for tap.mp3, and only the first of them is
    // logged.
    ASSERT_EQ(lines_.size(), 1u) << "one line a run, not one a sound";
    EXPECT_NE(lines_[0].find("bye.mp3"), std::string::npos) << lines_[0];
    EXPECT_EQ(italian.languages(), (std::set<std::string>{"ca", "it"})) << "\"extra\" is no language";
}

TEST_F(AssetsLanguage, WithoutALanguageOrWithOneThePackLacksTheOriginalsStand) {
    eng::Assets english(root_.string());
    EXPECT_EQ(english.fullPath("hello.mp3"), path("sounds/hello.mp3"));
    EXPECT_EQ(english.fullPath("bye.mp3"), path("sounds/bye.mp3"));
    EXPECT_EQ(english.fullPath("Title.png"), path("images/Title.png"));
    // Found by its bare name because "extra" does not count as a language; the files under "it"
    // and "ca" stay hidden here.
    EXPECT_EQ(english.fullPath("whistle.mp3"), path("sounds/extra/whistle.mp3"))
        << "a plain sub-folder is indexed";
    EXPECT_TRUE(lines_.empty());

    // There is no "fi" folder at all, so the one line comes from building the index and the two
    // lookups below add nothing to it.
    eng::Assets finnish(root_.string(), "fi");
    EXPECT_EQ(finnish.fullPath("hello.mp3"), path("sounds/hello.mp3"));
    EXPECT_EQ(finnish.fullPath("bye.mp3"), path("sounds/bye.mp3"));
    ASSERT_EQ(lines_.size(), 1u) << "said once, when the pack is indexed";
    EXPECT_NE(lines_[0].find("fi"), std::string::npos) << lines_[0];
}

TEST(AssetsLanguageCode, ReadsTheUsualForms) {
    // Two or three small letters, optionally followed by an underscore and exactly two capitals:
    // "pt_BR" passes, while "pt_br", "pt_" and "it_ITA" do not.
    const std::pair<const char*, bool> cases[] = {{"it", true},      {"fil", true},   {"pt_BR", true},
                                                  {"i", false},      {"ital", false}, {"It", false},
                                                  {"pt_br", false},  {"pt_", false},  {"extra", false},
                                                  {"it_ITA", false}, {"", false},     {"1t", false}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(eng::Assets::isLanguageCode(name), code) << '"' << name << '"';
}

} // namespace
