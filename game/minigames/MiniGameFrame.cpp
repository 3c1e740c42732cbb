/*
 * Carries a station mini-game from its set-up to the way back to the board and filters touches
 * before the scene sees them. init() builds the layers, level button and task popup around the
 * scene's own content. A new touch passes the task popup flag, tap-to-move, the finger that owns a
 * drag and the level button, in that order; what is left goes to touchBegan(). The autoplay
 * answers an open pause popup, waits for the task popup, lets the scene play and at last taps the
 * level button.
 */
#include "game/minigames/MiniGameFrame.h"

#include "game/app/GameState.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/CharacterPopup.h"
#include "game/screens/ExitPopUp.h"

#include "engine/app/Engine.h"

namespace game {

namespace {

const char* const kStartVocalKey = "Start_Vocal";
const char* const kTouchEnableKey = "Touch_Enable";
const char* const kLevelButtonFile = "Setting_Level.png";

constexpr float kStartVocalDelay = 1.0f;
// Marks the level button as free to tap; Phase2 tests for kBusyTag on it before it lets a piece be
// taken.
constexpr int kLevelButtonIdleTag = 0;
constexpr float kLevelButtonDesignY = 960;

} // namespace

MiniGameFrame::MiniGameFrame()
    : tapToMove_(TapToMove::Scene{[this] { return heldPiece(); },
                                  [this](const eng::Touch& touch) {
                                      // Stored first because scenes read lastTouchPosition()
                                      // instead of the touch they are given; without this they
                                      // would act on an older point.
                                      storeTouch(touch);
                                      touchMoved(touch);
                                  },
                                  [this](const eng::Touch& touch) {
                                      storeTouch(touch);
                                      touchEnded(touch);
                                  }}) {}
MiniGameFrame::~MiniGameFrame() = default;

// Repeats the default levelButtonX of MiniGameDef and kLevelButtonDesignY as plain numbers, so a
// change there has to be made here too.
eng::Vec2 MiniGameFrame::defaultLevelButtonPosition() {
    return {POSX() * 55, POSY() * 960 + I5_Width};
}

eng::Vec2 MiniGameFrame::completionBurstPoint() {
    return {POSX() * 384, POSY() * 512};
}

CharacterPopup* MiniGameFrame::taskPopup() const {
    // taskPopup_ still points to the popup after it has left the scene, so its parent tells
    // whether it is showing. Without this test the autoplay would wait for ever.
    if (taskPopup_ && taskPopup_->getParent() == this)
        return taskPopup_.get();
    return nullptr;
}

bool MiniGameFrame::init() {
    const MiniGameDef& facts = def();
    if (!initGameLayer(std::string("Lollyvale : ") + facts.className))
        return false;
    stationIndex_ = facts.station;
    Which_Level = facts.station;
    // Must come before buildContent() and showsTaskPopup(), which read the counter: a count of 0
    // becomes 1 here and so means the first showing.
    if (facts.showingCounter)
        ++*facts.showingCounter;
    addParticleAndHintLayers(facts.particleZ);

    buildContent();

    createLevelButton({POSX() * facts.levelButtonX, POSY() * kLevelButtonDesignY + I5_Width});
    if (showsTaskPopup())
        createTaskPopup();
    else
        showLevelButton();
    scheduleStartVocal();
    scheduleEnableKeyBack(facts.keyBackDelay);
    if (facts.holdTouches > 0)
        holdTouchesFor(facts.holdTouches);
    else
        Touch_Enable();
    squeezeForTallScreen();
    return true;
}

bool MiniGameFrame::showsTaskPopup() const {
    const MiniGameDef& facts = def();
    // Without a counter a first showing can't be told from a later one, so the popup comes each
    // time, even with FirstShowing.
    if (facts.taskPopup == TaskPopupOn::EveryShowing || !facts.showingCounter)
        return true;
    return *facts.showingCounter == 1;
}

void MiniGameFrame::addParticleAndHintLayers(int particleZ) {
    particleLayer_ = ParticleSetup::create();
    if (particleLayer_)
        addChild(particleLayer_, particleZ);
    hintLayer_ = HintAnimation::create();
    if (hintLayer_)
        addChild(hintLayer_, kLayerZ);
}

void MiniGameFrame::createLevelButton(eng::Vec2 position) {
    levelButton_ = createSprite(this, kLevelButtonFile, position, kLevelButtonZ);
    levelButton_->setScale(AverageScale());
    levelButton_->setVisible(false);
    levelButton_->setTag(kLevelButtonIdleTag);
}

void MiniGameFrame::createTaskPopup() {
    taskPopup_ = createLayer<CharacterPopup>();
    if (taskPopup_)
        addChild(taskPopup_, kTaskPopupZ);
}

void MiniGameFrame::showLevelButton() {
    if (levelButton_)
        levelButton_->setVisible(true);
}

void MiniGameFrame::hideLevelButton() {
    if (levelButton_)
        levelButton_->setVisible(false);
}

void MiniGameFrame::scheduleStartVocal() {
    scheduleOnce([this](float) { Start_Vocal(); }, kStartVocalDelay, kStartVocalKey);
}

void MiniGameFrame::holdTouchesFor(float seconds) {
    Touch_Disable();
    scheduleTouchEnable(seconds);
}

void MiniGameFrame::scheduleTouchEnable(float seconds) {
    scheduleOnce([](float) { Touch_Enable(); }, seconds, kTouchEnableKey);
}

void MiniGameFrame::Entry_Sound() {
    showLevelButton();
    onTaskPopupClosed();
}

void MiniGameFrame::Start_Vocal() {
    if (CharacterPopup* popup = taskPopup())
        popup->speakVocal();
    else
        startLaterShowing();
}

void MiniGameFrame::appreciation_Vocal(bool right) {
    uint32_t r = eng::Engine::get().random().next();
    playEffect(right ? praiseVoice(r) : correctionVoice(r));
}

bool MiniGameFrame::hasIdleReminder() const {
    return def().idleReminder || (Guided_Play && remindsWhenGuided());
}

bool MiniGameFrame::onTouchesBegan(const eng::Touch& touch) {
    // A second finger stops the reminder too, even if it is ignored below; the end of the owner's
    // touch starts it again.
    if (hasIdleReminder())
        stopIdleReminder();
    if (Is_Char_Popup)
        return true;
    // Tested before the level button, so that the tap that places a held piece is not taken by a
    // button under it.
    if (Tap_To_Move && tapToMove_.takesBegan(touch))
        return true;
    if (fingerDrag_.isHeldByAnother(touch))
        return true;
    if (handleLevelButton())
        return true;
    touchBegan(touch);
    // Comes after touchBegan(), because only then can heldPiece() tell whether this touch lifted a
    // piece.
    if (Tap_To_Move)
        tapToMove_.afterSceneBegan(touch);
    return true;
}

void MiniGameFrame::onTouchesMoved(const eng::Touch& touch) {
    if (Tap_To_Move && tapToMove_.takesMoved(touch))
        return;
    if (fingerDrag_.isHeldByAnother(touch))
        return;
    touchMoved(touch);
}

void MiniGameFrame::onTouchesEnded(const eng::Touch& touch) {
    if (Tap_To_Move && tapToMove_.takesEnded(touch)) {
        restartIdleReminderAfterTouch();
        tapToMove_.ended(touch);
        return;
    }
    if (fingerDrag_.isHeldByAnother(touch))
        return;
    // The restart comes before the scene's own end, so that a scene that finishes there, as Phase2
    // does in completeChocolate(), can stop the reminder for good. In the other order it would
    // start again.
    restartIdleReminderAfterTouch();
    touchEnded(touch);
}

void MiniGameFrame::restartIdleReminderAfterTouch() {
    if (hasIdleReminder() && !Is_Char_Popup)
        idleReminder_.restartAfterTouch();
}

bool MiniGameFrame::handleLevelButton() {
    if (!levelButton_ || !levelButton_->getBoundingBox().containsPoint(lastTouchPosition()))
        return false;
    // The bounding box is hit even while the button is hidden, so visibility needs a test of its
    // own.
    if (def().levelButton == LevelButtonVisibility::Required && !levelButton_->isVisible())
        return false;
    return BounceButton(levelButton_.get(), [this] {
        // Reset before the popup opens: with a busy tag left on the button, Phase2 would take no
        // more pieces once the child goes on playing.
        levelButton_->setTag(kLevelButtonIdleTag);
        openPausePopup();
    });
}

void MiniGameFrame::openPausePopup() {
    ExitPopUp::openOn(this);
}

void MiniGameFrame::startSmallBurst(eng::Vec2 point, float delay) {
    // One particle layer serves both bursts: false asks for the small one, true for the completion
    // burst.
    if (particleLayer_)
        particleLayer_->ResetParticle(false, point, delay);
}

void MiniGameFrame::startCompletionBurst(float delay) {
    if (particleLayer_)
        particleLayer_->ResetParticle(true, completionBurstPoint(), delay);
}

void MiniGameFrame::startLevelButtonPulse() {
    if (levelButton_)
        ScaleInOutEffect(levelButton_.get());
}

ExitPopUp* MiniGameFrame::pausePopup() const {
    // Looked up by type among the direct children on each call, so no pointer has to be cleared
    // when the popup closes.
    for (const eng::Ptr<eng::Node>& child : getChildren())
        if (auto* popup = dynamic_cast<ExitPopUp*>(child.get()))
            return popup;
    return nullptr;
}

bool MiniGameFrame::isLeavingForTheBoard() const {
    return pausePopup() != nullptr;
}

void MiniGameFrame::autoplayMove(Hands& hands) {
    if (ExitPopUp* popup = pausePopup()) {
        // Only a game played out is left: a popup opened mid-game by a stray tap or the back key is
        // answered No, and the game goes on.
        eng::Sprite* answer = autoplayAskedToLeave_ ? popup->yesButton() : popup->noButton();
        if (popup->isTouchEnabled() && isTappable(answer))
            hands.tapOn(answer);
        // Ends the move even if the popup does not answer yet, so the hands don't reach for pieces
        // behind it.
        return;
    }
    if (taskPopup() || Is_Char_Popup)
        return; // the heroine tells the task first
    if (autoplayPlay(hands))
        return;
    if (isTappable(levelButton_.get())) { // it may pulse for ever once the game is done
        autoplayAskedToLeave_ = true;
        hands.tapOn(levelButton_.get());
    }
}

void MiniGameFrame::replaceScene(const eng::Ptr<eng::Scene>& next, double fadeSeconds) {
    eng::Engine::get().director().replaceScene(next, eng::TransitionKind::Fade, fadeSeconds);
}

int MiniGameFrame::playEffect(const std::string& file) {
    return eng::Engine::get().audio().playEffect(file);
}

void MiniGameFrame::stopEffect(int effectId) {
    eng::Engine::get().audio().stopEffect(effectId);
}

} // namespace game
