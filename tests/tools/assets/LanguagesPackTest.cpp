// The pack's languages: each has every voice line of the English pack, each line keeps to the time the
// scene gives it as the English one does, and each has its catalogue of texts; the engine running in a
// language finds that language's lines and texts.
#include "engine/app/Engine.h"
#include "engine/audio/Mp3Info.h"
#include "engine/core/MessageCatalogue.h"
#include "tools/assets/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace lv::assets;

namespace {

const std::string kPack = LV_ASSET_DIR;
const std::set<std::string> kLanguages = {"ca", "cs", "fi", "it"};
// Where the scene has no fixed wait, a line may run this much past its English line's end.
constexpr double kSlack = 0.4;
// The longest silence a line may leave before its wait ends, where the English line leaves less.
constexpr double kLongestSilence = 1.5;

double seconds(const std::string& file) {
    eng::Mp3Info info = eng::readMp3File(kPack + "/sounds/" + file);
    return info.valid ? info.seconds : 0;
}

TEST(PackLanguages, AreTheOnesTheGameSpeaks) {
    std::set<std::string> found;
    for (const auto& folder : fs::directory_iterator(kPack + "/sounds"))
        if (folder.is_directory())
            found.insert(folder.path().filename().string());
    EXPECT_EQ(found, kLanguages);
}

TEST(PackLanguages, EveryLanguageHasEveryLineAndEachFitsItsWait) {
    for (const std::string& language : kLanguages) {
        int lines = 0;
        double worst = 0;
        std::string worstLine;
        for (const Entry& e : entries()) {
            if (e.kind != Kind::Voice)
                continue;
            const double english = seconds(e.name), spoken = seconds(language + "/" + e.name);
            ASSERT_GT(english, 0) << e.name;
            if (spoken <= 0) {
                ADD_FAILURE() << language << "/" << e.name << " is missing or not an MP3 stream";
                continue;
            }
            ++lines;
            const double given = e.fillSeconds > 0 ? e.fillSeconds : e.maxSeconds;
            const double wait = given > 0 ? given : english + kSlack, end = given > 0 ? given : english;
            EXPECT_LE(spoken, wait) << language << "/" << e.name << " lasts longer than its wait of " << wait
                                    << " s";
            EXPECT_LE(end - spoken, std::max(kLongestSilence, end - english + 0.5))
                << language << "/" << e.name << " (" << spoken << " s) leaves a long silence where "
                << "the English line (" << english << " s) does not";
            if (spoken / wait > worst) {
                worst = spoken / wait;
                worstLine = e.name + " " + std::to_string(spoken) + " s of " + std::to_string(wait) + " s";
            }
        }
        std::printf("%s: %d lines; the longest against its wait: %s\n", language.c_str(), lines,
                    worstLine.c_str());
        RecordProperty(language, std::to_string(lines) + " lines; longest " + worstLine);
    }
}

TEST(PackLanguages, EachHasItsCatalogueOfTexts) {
    for (const std::string& language : kLanguages) {
        eng::MessageCatalogue texts;
        ASSERT_TRUE(texts.loadFile(kPack + "/locale/" + language + ".mo")) << language;
        for (const char* english :
             {"Are You Sure You Want To Exit?", "Privacy Policy", "Flavor", "Yes", "No"})
            EXPECT_TRUE(texts.has(english)) << language << ": " << english;
    }
}

TEST(PackLanguages, TheEngineInALanguageFindsItsLinesAndTextsAndEnglishForTheRest) {
    eng::EngineConfig config;
    config.assetDir = kPack;
    config.language = "cs";
    eng::Engine engine(std::move(config));
    EXPECT_EQ(engine.assets().fullPath("awesome.mp3"), kPack + "/sounds/cs/awesome.mp3");
    EXPECT_EQ(engine.assets().fullPath("Tap Button.mp3"), kPack + "/sounds/Tap Button.mp3")
        << "effects have no language";
    EXPECT_EQ(engine.texts().translate("Flavor"), "Příchuť");
}

} // namespace
