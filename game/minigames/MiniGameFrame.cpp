#include "game/minigames/MiniGameFrame.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/CharacterPopup.h"
#include "game/screens/ExitPopUp.h"

#include "engine/app/Engine.h"

namespace game {

namespace {

const char* const kStartVocalKey = "Start_Vocal";
const char* const kTouchEnableKey = "Touch_Enable";
const char* const kIdleKey = "isGameIdle";
const char* const kLevelButtonFile = "Setting_Level.png";

constexpr float kStartVocalDelay = 1.0f;
constexpr float kIdleInterval = 1.0f;
constexpr float kIdleDelayAfterTouch = 1.0f;
constexpr int kLevelButtonIdleTag = 0;

const char* const kPraiseVoices[] = {"awesome.mp3",   "good job.mp3",        "perfect.mp3", "welldone.mp3",
                                     "excellent.mp3", "you doing great.mp3", "great.mp3"};
const char* const kCorrectionVoices[] = {"incorrect.mp3",   "no no.mp3",
                                         "oops.mp3",        "oh you newed to try again.mp3",
                                         "thats wrong.mp3", "uh uyh not that one.mp3"};

} // namespace

const char* praiseVoice(uint32_t r) {
    return kPraiseVoices[r % 7];
}

const char* correctionVoice(uint32_t r) {
    return kCorrectionVoices[r % 6];
}

MiniGameFrame::MiniGameFrame() = default;
MiniGameFrame::~MiniGameFrame() = default;

eng::Vec2 MiniGameFrame::defaultLevelButtonPosition() {
    return {POSX() * 55, POSY() * 960 + I5_Width};
}

eng::Vec2 MiniGameFrame::completionBurstPoint() {
    return {POSX() * 384, POSY() * 512};
}

CharacterPopup* MiniGameFrame::taskPopup() const {
    if (taskPopup_ && taskPopup_->getParent() == this)
        return taskPopup_.get();
    return nullptr;
}

bool MiniGameFrame::initMiniGame(const std::string& className, int stationIndex) {
    if (!initGameLayer("Lollyvale : " + className))
        return false;
    stationIndex_ = stationIndex;
    Which_Level = stationIndex;
    return true;
}

void MiniGameFrame::addParticleAndHintLayers(int particleZ) {
    particleLayer_ = ParticleSetup::create();
    if (particleLayer_)
        addChild(particleLayer_, particleZ);
    hintLayer_ = HintAnimation::create();
    if (hintLayer_)
        addChild(hintLayer_, kLayerZ);
}

void MiniGameFrame::createLevelButton() {
    createLevelButton(defaultLevelButtonPosition());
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
}

void MiniGameFrame::Start_Vocal() {
    if (CharacterPopup* popup = taskPopup())
        popup->speakVocal();
}

void MiniGameFrame::appreciation_Vocal(bool right) {
    uint32_t r = eng::Engine::get().random().next();
    playEffect(right ? praiseVoice(r) : correctionVoice(r));
}

bool MiniGameFrame::handleLevelButton(LevelButtonVisibility visibility) {
    if (!levelButton_ || !levelButton_->getBoundingBox().containsPoint(lastTouchPosition()))
        return false;
    if (levelButton_->getTag() == kBusyTag)
        return false;
    if (visibility == LevelButtonVisibility::Required && !levelButton_->isVisible())
        return false;

    TapButtonSound();
    levelButton_->setTag(kBusyTag);
    levelButton_->runAction(eng::seq(
        {eng::scaleTo(0.1, 1.1f * AverageScale()), eng::scaleTo(0.1, AverageScale()), eng::call([this] {
             levelButton_->setTag(kLevelButtonIdleTag);
             openPausePopup();
         })}));
    return true;
}

void MiniGameFrame::openPausePopup() {
    ExitPopUp::openOn(this);
}

void MiniGameFrame::startIdleReminder(float firstDelay) {
    schedule([this](float) { isGameIdle(); }, kIdleKey, kIdleInterval, eng::Node::kRepeatForever, firstDelay);
}

void MiniGameFrame::stopIdleReminder() {
    unschedule(kIdleKey);
}

void MiniGameFrame::restartIdleReminderAfterTouch() {
    if (Is_Char_Popup)
        return;
    idleTicks_ = 0;
    startIdleReminder(kIdleDelayAfterTouch);
}

void MiniGameFrame::isGameIdle() {
    int count = idleTicks_++;
    if (count >= kIdleReminderTick) {
        replayTaskVoice();
        idleTicks_ = 0;
    }
}

void MiniGameFrame::startSmallBurst(eng::Vec2 point, float delay) {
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

bool MiniGameFrame::isLeavingForTheBoard() const {
    for (const eng::Ptr<eng::Node>& child : getChildren())
        if (dynamic_cast<const ExitPopUp*>(child.get()))
            return true;
    return false;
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
