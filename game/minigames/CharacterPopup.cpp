/*
 * Runs the introduction as one timed action sequence on backdrop_. init builds the nodes with the
 * card and heroine left of their places and the skip button hidden; speakVocal, which needs those
 * nodes, sets them moving and queues the lines, endStep and closeStep. A skip tap stops that
 * sequence and plays the ending from the button's own actions. Both ways out reach removePopup,
 * which clears Is_Char_Popup.
 */
#include "game/minigames/CharacterPopup.h"

#include "game/app/GameState.h"
#include "game/app/SkeletonCache.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/MiniGameFrame.h"
#include "game/minigames/Stations.h"

#include "engine/app/Engine.h"

namespace game {

namespace {

constexpr float kCardSlide = 800;
constexpr float kLineDelay = 1.0f;

// init starts the card to the left of this point and speakVocal slides it here, so sharing the
// formula keeps the slide level.
eng::Vec2 cardRestingPlace() {
    return {POSX() * 211, POSY() * 205 - I5_Width};
}

eng::Vec2 characterLandingPlace() {
    return {POSX() * 130, -230 * POSY() - I5_Width};
}

} // namespace

const CharacterPopup::TaskLines* CharacterPopup::linesForLevel(int whichLevel) {
    const Station* station = stationOf(whichLevel);
    return station ? &station->taskLines : nullptr;
}

bool CharacterPopup::init() {
    if (!initGameLayer("Lollyvale : CharacterPopup"))
        return false;
    Is_Char_Popup = true;

    backdrop_ = eng::Sprite::create("Complete_PopupBg.png");
    backdrop_->setPosition(POSX() * 384, POSY() * 512);
    backdrop_->setScale(2 * POSX(), 2 * POSY());
    addChild(backdrop_);

    card_ = createSprite(this, "CommonBlueBack.png", cardRestingPlace() - eng::Vec2(kCardSlide, 0));

    character_ = createSkeleton("Popup.json", "Popup.atlas");
    character_->setScale(0.8f * POSX(), 0.8f * POSY());
    character_->setPosition(characterLandingPlace() - eng::Vec2(500, 0));
    addChild(character_);
    character_->setAnimation(kCharacterTrack, "Idle_EB", true);

    skipButton_ = createSprite(this, "Setting_Skip.png", eng::Vec2(POSX() * 50, POSY() * 500));
    skipButton_->setVisible(false);

    scheduleEnableKeyBack(2.0f);
    return true;
}

// Reads the length from the skeleton, so character_ must exist. An "End" of 1.0 s gives 1.4 s,
// used for both the card's slide and the wait before removal.
float CharacterPopup::closingSeconds() const {
    return GetAnimationDuration(character_.get(), "End") + kEndExtraSeconds;
}

void CharacterPopup::speakVocal() {
    character_->clearTracks();
    character_->runAction(eng::make<eng::JumpTo>(1.0, characterLandingPlace(), 200 * POSY(), 1));
    card_->runAction(eng::moveTo(0.8, cardRestingPlace()));
    skipButton_->runAction(eng::seq({eng::delay(1.0), eng::make<eng::Show>()}));

    const TaskLines* lines = linesForLevel(Which_Level);
    if (!lines) {
        // No lines for this station: close after the jump-in rather than stay on screen for good.
        backdrop_->runAction(eng::seq({eng::delay(kLineDelay), eng::call([this] { endStep(); }),
                                       eng::delay(closingSeconds()), eng::call([this] { closeStep(); })}));
        return;
    }
    // The sequence keeps only a pointer to the lines, so the station's entry must stay in place
    // until it ends. With lines of 3 s and 2 s, the first starts at 1 s, the second at 4 s and
    // endStep runs at 6 s.
    eng::ActionList steps{eng::delay(kLineDelay), eng::call([this, lines] { posesAndFirstLine(*lines); }),
                          eng::delay(lines->firstLineSeconds)};
    if (!lines->secondLine.empty()) {
        steps.push_back(eng::call([lines] { playLine(lines->secondLine); }));
        steps.push_back(eng::delay(lines->secondLineSeconds));
    }
    steps.push_back(eng::call([this] { endStep(); }));
    steps.push_back(eng::delay(closingSeconds()));
    steps.push_back(eng::call([this] { closeStep(); }));
    backdrop_->runAction(eng::seq(std::move(steps)));
}

void CharacterPopup::posesAndFirstLine(const TaskLines& lines) {
    for (const std::string& pose : lines.poses)
        character_->addAnimation(kCharacterTrack, pose, false, 0);
    playLine(lines.firstLine);
}

void CharacterPopup::endStep() {
    character_->clearTracks();
    character_->setAnimation(kCharacterTrack, "End", false);
    card_->runAction(eng::moveBy(closingSeconds(), eng::Vec2(-kCardSlide * POSX(), 0)));
}

// The mini-game is called first, because once the popup is removed getParent() would no longer
// find it.
void CharacterPopup::closeStep() {
    callParentEntrySound();
    removePopup();
}

void CharacterPopup::removePopup() {
    Is_Char_Popup = false;
    removeFromParent();
}

void CharacterPopup::callParentEntrySound() {
    if (auto* miniGame = dynamic_cast<MiniGameFrame*>(getParent()))
        miniGame->Entry_Sound();
}

void CharacterPopup::playLine(const std::string& file) {
    eng::Engine::get().audio().playEffect(file);
}

bool CharacterPopup::onTouchesBegan(const eng::Touch& /*touch*/) {
    if (!skipButton_->getBoundingBox().containsPoint(lastTouchPosition()) ||
        skipButton_->getTag() == kBusyTag || !skipButton_->isVisible())
        return true;

    // The timed steps run on backdrop_, so stopping its actions keeps the remaining lines and
    // closeStep from running; otherwise Entry_Sound would be called a second time.
    backdrop_->stopAllActions();
    unscheduleAllCallbacks();
    stopAllActions();
    eng::Engine::get().audio().stopAllEffects();
    callParentEntrySound();
    BounceButton(
        skipButton_.get(),
        [this] {
            skipButton_->setVisible(false);
            endStep();
            // Ends in removePopup rather than closeStep, because the mini-game's Entry_Sound has
            // already been called above.
            skipButton_->runAction(
                eng::seq({eng::delay(closingSeconds()), eng::call([this] { removePopup(); })}));
        },
        TapSound);
    return true;
}

} // namespace game
