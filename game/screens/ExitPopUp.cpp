#include "game/screens/ExitPopUp.h"

#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"
#include "game/common/Texts.h"
#include "game/platform/demoClass.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

#include <cstdio>

namespace game {

namespace {

const char* const kLogTag = "ExitPopUp";
const char* const kFont = "arialbd_0.ttf";
const char* const kQuestionVoice = "Are You Sure You Want To Exit.mp3"; // guided play
constexpr float kPopupGlobalZ = 500;
constexpr uint8_t kDimmerOpacity = 130;
constexpr float kDimmerScale = 2;
constexpr float kDimmerRaise = 40;
constexpr eng::Vec2 kBoxLayerPosition{-600, -270};
constexpr float kBoxLayerScale = 1.2f;
constexpr float kCaptionRaise = 4;
// The caption stands on the right part of a button, beside its symbol.
constexpr float kCaptionAcross = 0.65f;
// A caption wider than this share of its button (a longer word than "Yes") is drawn smaller, so that it
// keeps clear of the symbol.
constexpr float kCaptionRoom = 0.5f;
constexpr float kNoButtonShift = 140;
// The question fills the card's cream part above the buttons: wrapped to this box, centred in it, and
// its lower edge well clear of the buttons' tops.
constexpr eng::Vec2 kQuestionCentre{881, 628};
constexpr eng::Size kQuestionBox{380, 96};
const eng::Color3B kQuestionInk{70, 34, 72};
constexpr double kButtonCallBackDelay = 0.4;
constexpr double kBoardDelay = 0.1;
constexpr double kBoardFadeSeconds = 0.1;

// Pauses everything below the node too, so calling it on a scene also pauses a popup inside that
// scene.
void pauseTree(eng::Node* node) {
    node->pause();
    for (const eng::Ptr<eng::Node>& child : node->getChildren())
        pauseTree(child.get());
}

void resumeTree(eng::Node* node) {
    node->resume();
    for (const eng::Ptr<eng::Node>& child : node->getChildren())
        resumeTree(child.get());
}

} // namespace

ExitPopUp* ExitPopUp::openOn(eng::Node* owner) {
    if (!owner)
        return nullptr;
    eng::Ptr<ExitPopUp> popup = GameLayer::createLayer<ExitPopUp>();
    if (!popup)
        return nullptr;
    // The popup must be in the tree first: PauseMethod finds what to freeze through getParent().
    owner->addChild(popup, kZOrder);
    popup->PauseMethod();
    return popup.get();
}

bool ExitPopUp::init() {
    if (!initGameLayer(""))
        return false;
    demoClass::QORAPromotion_ShowHomeScreenPopup(false);
    demoClass::QORAPromotion_HideMoreButton();

    createDimmer();
    createBox();
    yesButton_ = createButton(tr("Yes"), "Exit_PopupBtn_Yes.png", design(745, 520));
    noButton_ =
        createButton(tr("No"), "Exit_PopupBtn_No.png", design(887, 520) + eng::Vec2{kNoButtonShift, 0});
    createQuestion();

    scheduleEnableKeyBack(1.0f);
    setSwallowTouches(true);
    Touch_Enable();
    return true;
}

void ExitPopUp::createDimmer() {
    const eng::Size win = eng::Engine::get().director().getWinSize();
    dimmer_ = eng::Sprite::create("PopUp_Bg.png");
    dimmer_->setGlobalZOrder(kPopupGlobalZ);
    dimmer_->setOpacity(kDimmerOpacity);
    dimmer_->setScale(kDimmerScale);
    dimmer_->setPosition(win.width / 2, win.height / 2 + kDimmerRaise);
    addChild(dimmer_);
}

void ExitPopUp::createBox() {
    boxLayer_ = eng::Layer::create();
    boxLayer_->setPosition(kBoxLayerPosition);
    boxLayer_->setScale(kBoxLayerScale);
    addChild(boxLayer_);

    box_ = createSprite(boxLayer_.get(), "Exit_Popup.png", design(884, 576));
    box_->setGlobalZOrder(kPopupGlobalZ);
}

eng::Ptr<eng::Sprite> ExitPopUp::createButton(const std::string& caption, const char* picture,
                                              eng::Vec2 position) {
    eng::Ptr<eng::Sprite> button = createSprite(boxLayer_.get(), picture, position);
    button->setGlobalZOrder(kPopupGlobalZ);
    const eng::Size size = button->getContentSize();
    eng::Ptr<eng::Label> label = createLabel(button.get(), caption, kFont, size.width * kCaptionAcross,
                                             size.height / 2 + kCaptionRaise, 34, eng::Color3B::black(), 1);
    label->enableOutline(eng::Color3B::black(), 2);
    label->setGlobalZOrder(kPopupGlobalZ);
    const float width = label->getContentSize().width, room = size.width * kCaptionRoom;
    if (width > room)
        label->setScale(room / width);
    return button;
}

void ExitPopUp::createQuestion() {
    const eng::Vec2 at = design(kQuestionCentre.x, kQuestionCentre.y);
    question_ = createLabel(boxLayer_.get(), tr("Are You Sure You Want To Exit?"), kFont, at.x, at.y, 34,
                            eng::Color3B::white(), 1);
    question_->setAnchorPoint({0.5f, 0.5f});
    question_->setDimensions(kQuestionBox);
    question_->setAlignment(eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    // Dark words on the card's cream read best; no outline to blur them.
    question_->setTextColor(kQuestionInk);
    question_->setGlobalZOrder(kPopupGlobalZ);
}

void ExitPopUp::PauseMethod() {
    eng::Node* parent = getParent();
    if (parent) {
        if (eng::Node* scene = parent->getParent())
            pauseTree(scene);
        pauseTree(parent);
        parent->pause();
    }
    // Has to follow the pausing, since the popup is a child of the parent and was paused with it.
    resume();
    scheduleUpdate();
    // Comes before the question is played, so the voice is not among the effects it pauses.
    eng::Engine::get().audio().pauseAllEffects();
    // Guided play: the question is said as well, for a child who cannot read it.
    if (Guided_Play)
        questionVoice_ = eng::Engine::get().audio().playEffect(kQuestionVoice);
}

// Works from getParent(), so it must run while the popup is still attached; without a parent it
// does nothing.
void ExitPopUp::ResumeMethod() {
    eng::Node* parent = getParent();
    if (!parent)
        return;
    if (eng::Node* scene = parent->getParent())
        resumeTree(scene);
    else
        resumeTree(parent);
    parent->resume();
}

bool ExitPopUp::onTouchesBegan(const eng::Touch& touch) {
    if (leaving_)
        return true;
    // The buttons' bounding boxes are in the space of their parent boxLayer_, so the touch is
    // brought there before it is compared.
    const eng::Vec2 inBox = boxLayer_->convertTouchToNodeSpace(touch);
    if (!tapButton(yesButton_.get(), inBox, &ExitPopUp::yesCallBack))
        tapButton(noButton_.get(), inBox, &ExitPopUp::noCallBack);
    return true;
}

bool ExitPopUp::tapButton(eng::Sprite* button, eng::Vec2 touchInBox, void (ExitPopUp::*callBack)()) {
    if (!button->getBoundingBox().containsPoint(touchInBox) || button->getNumberOfRunningActions() > 0)
        return false;
    TapEffect(button);
    TapButtonSound();
    DisableTouch();
    // The wait runs on the dimmer, so it does not count among the button's own actions tested
    // above.
    dimmer_->runAction(
        eng::seq({eng::delay(kButtonCallBackDelay), eng::call([this, callBack] { (this->*callBack)(); })}));
    return true;
}

// The effects stay paused here, unlike after No. The board change starts about 0.5 s after the
// tap: 0.4 s before this call and 0.1 s after it.
void ExitPopUp::yesCallBack() {
    stopQuestionVoice();
    // Once on the way to the board, a further tap in the last 0.1 s must not start a second leave.
    leaving_ = true;
    setSwallowTouches(false);
    EnableTouch();
    ResumeMethod();
    demoClass::Show_Banner();
    runAction(eng::seq({eng::delay(kBoardDelay), eng::call([this] { leaveForBoard(); })}));
}

void ExitPopUp::leaveForBoard() {
    demoClass::ShowFullScreenAd();
    // The effects paused with the mini-game are never resumed; stopping them keeps them from holding
    // the sound channels for the rest of the run.
    eng::Engine::get().audio().stopAllEffects();
    eng::Engine::get().director().replaceScene([] { return scenes::board(); }, eng::TransitionKind::Fade,
                                               kBoardFadeSeconds);
}

// 0 stands for no voice, as when guided play is off; resetting it makes a second call do nothing.
void ExitPopUp::stopQuestionVoice() {
    if (questionVoice_ != 0)
        eng::Engine::get().audio().stopEffect(questionVoice_);
    questionVoice_ = 0;
}

void ExitPopUp::noCallBack() {
    stopQuestionVoice();
    eng::Engine::get().audio().resumeAllEffects();
    setSwallowTouches(false);
    EnableTouch();
    ResumeMethod();
    // Comes last, because ResumeMethod needs the parent and the removal may drop the last
    // reference to the popup.
    removeFromParent();
}

// Only logs the point, rounded to whole units; the buttons react to the start of a touch, not its
// end. The point (512, 300) gives "Vec2(POSX*512,POSY*300)", and snprintf cuts a line too long for
// the buffer.
void ExitPopUp::onTouchesEnded(const eng::Touch& touch) {
    const eng::Vec2 point = convertTouchToNodeSpace(touch);
    char line[64];
    std::snprintf(line, sizeof line, "Vec2(POSX*%.0f,POSY*%.0f)", point.x, point.y);
    eng::log::info(kLogTag, line);
}

} // namespace game
