// The words the game draws, in each language the pack has: the title's privacy link, the pause popup's
// question and buttons, and the kitchen's flavour card. The pause popup and the flavour card are saved
// for a look as <build>/screenshots/<language>_pause_popup.png and <language>_kitchen_flavours.png.
#include "game/minigames/KitchenMixing.h"
#include "game/minigames/Phase8.h"
#include "game/screens/ExitPopUp.h"
#include "game/screens/MainScreen.h"

#include "game/common/SceneDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// One row of expected words per language. The texts are compared as whole strings, so accents and
// punctuation count.
struct Words {
    const char* language; // "" for English
    const char* privacy;
    const char* question;
    const char* yes;
    const char* flavour;
};

const Words kWords[] = {
    {"", "Privacy Policy", "Are You Sure You Want To Exit?", "Yes", "Flavor"},
    {"it", "Privacy", "Vuoi davvero uscire?", "Sì", "Gusto"},
    {"ca", "Privadesa", "Segur que vols sortir?", "Sí", "Sabor"},
    {"cs", "Soukromí", "Opravdu chceš odejít?", "Ano", "Příchuť"},
    {"fi", "Tietosuojakäytäntö", "Haluatko varmasti lopettaa?", "Kyllä", "Maku"},
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Words;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Words& words, std::ostream* out) {
    *out << (*words.language ? words.language : "en");
}

class TranslatedTexts : public ::testing::TestWithParam<Words>, public testing::SceneDriver {
  protected:
    // The language goes in with the driver's construction, before any scene draws its texts.
    TranslatedTexts() : SceneDriver(testing::ScenePack::Default, {}, GetParam().language) {}

    std::string shot(const std::string& what) const {
        std::string language = *GetParam().language ? GetParam().language : "en";
        return testing::screenshotPath(language + "_" + what + ".png");
    }

    // The text of the first label among a node's children.
    static std::string labelText(eng::Node* node) {
        // Looks at direct children only and takes the first label in child order; a node without
        // one gives an empty string, which fails the comparison.
        for (const auto& child : node->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child.get()))
                return label->getString();
        return "";
    }
};

TEST_P(TranslatedTexts, TheTitleShowsItsPrivacyLinkInTheLanguage) {
    auto* title = show<MainScreen>(MainScreen::createScene());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->privacyLink()->getString(), GetParam().privacy);
}

TEST_P(TranslatedTexts, ThePausePopupAndTheFlavourCardSpeakTheLanguage) {
    testing::DriverHands hands(driver);
    show<Phase8>(Phase8::createScene());
    KitchenMixing* step = nullptr;
    // Looked up afresh on each poll, because the kitchen replaces its steps as it is played. When
    // the wait succeeds it points at the mixing step with its card open.
    ASSERT_TRUE(waitFor(
        [&] {
            Phase8* kitchen = runningLayer<Phase8>();
            step = kitchen ? dynamic_cast<KitchenMixing*>(kitchen->step()) : nullptr;
            // An open card may still be moving in; with no action left running, the saved picture
            // shows it at rest.
            if (step && step->isPopupOpen() && step->flavourPopup()->getNumberOfRunningActions() == 0)
                return true;
            // The kitchen plays itself up to the mixing step, but makes no move while a scene
            // transition is under way.
            if (kitchen && !driver.director().isInTransition())
                kitchen->autoplayMove(hands);
            return false;
        },
        120))
        << "the flavour card opens";
    EXPECT_EQ(labelText(step->flavourPopup()), GetParam().flavour);
    EXPECT_TRUE(driver.captureFrame(shot("kitchen_flavours")));

    // Opened over the flavour card, so the kitchen picture has to be captured before this.
    ExitPopUp* popup = ExitPopUp::openOn(runningLayer<Phase8>());
    driver.advance(1.0);
    EXPECT_EQ(popup->question()->getString(), GetParam().question);
    EXPECT_EQ(labelText(popup->yesButton()), GetParam().yes);
    EXPECT_TRUE(driver.captureFrame(shot("pause_popup")));
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedTexts, ::testing::ValuesIn(kWords),
                         [](const ::testing::TestParamInfo<Words>& shown) {
                             // Googletest refuses an empty name for a case, so the row for English
                             // needs one of its own.
                             return std::string(*shown.param.language ? shown.param.language : "en");
                         });

} // namespace
} // namespace game
