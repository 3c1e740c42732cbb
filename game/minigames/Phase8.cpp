/*
 * Builds one kitchen step as a scene and passes touches and autoplay on to that step. Building
 * reads the step number from Phs8_View_Counter, makes the background and the narrow Kitchen
 * interface, then creates the step against that interface. The step calls back through the
 * interface for sounds, bursts and the move to another step. That move stores the next number
 * first and later replaces the whole scene, so step objects never outlive their showing.
 */
#include "game/minigames/Phase8.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/RandomDraws.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/KitchenGuide.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

#include <cstdio>

namespace game {

namespace {

struct Flavour {
    eng::Color3B colour;
    // Callers must test for null before playing it: flavour 2 has a colour but no voice.
    const char* voice; // null: none
};

// Flavours 3 and 6 share a colour; their cups differ by the fruit drawn on them.
const Flavour kFlavours[] = {
    {{67, 34, 93}, "Add some Grapes flavour to it.mp3"},
    {{152, 206, 86}, nullptr},
    {{206, 100, 59}, "Thats the apple flavour.mp3"},
    {{251, 247, 104}, "Oh! Thats the banana flavour.mp3"},
    {{217, 87, 76}, "Its a watermelon flavour.mp3"},
    {{206, 100, 59}, "Thats the strawberry flavou.mp3"},
};

const char* const kKitchenPraise[] = {"awesome.mp3",  "good job.mp3",  "you doing great.mp3",
                                      "welldone.mp3", "excellent.mp3", "you doing great.mp3",
                                      "great.mp3"};

// Flavours count from 1 while the table counts from 0, so flavour 6 reads entry 5. Any number
// outside 1 … 6, such as a 0, falls back to flavour 1 instead of reading past the table.
const Flavour& flavourOf(int flavour) {
    if (flavour < 1 || flavour > 6)
        flavour = 1;
    return kFlavours[flavour - 1];
}

// Gives null for a step outside 1 … 6; the scene then shows only its background, which is why each
// use of step_ tests it first.
std::unique_ptr<KitchenStep> makeStep(int step, Kitchen& kitchen) {
    switch (step) {
    case 1:
        return makeMixingStep(kitchen);
    case 2:
        return makeStoveStep(kitchen);
    case 3:
        return makeMouldsStep(kitchen);
    case 4:
        return makeFridgeStep(kitchen);
    case 5:
        return makeColouringStep(kitchen);
    case 6:
        return makeDecorationStep(kitchen);
    default:
        return nullptr;
    }
}

} // namespace

eng::Color3B flavourColour(int flavour) {
    return flavourOf(flavour).colour;
}

const char* flavourVoice(int flavour) {
    return flavourOf(flavour).voice;
}

// The kitchen as its step sees it: the few parts of the scene that a step may use.
class Phase8::StepKitchen final : public Kitchen {
  public:
    explicit StepKitchen(Phase8& scene) : scene_(scene) {}

    int playEffect(const std::string& file) override { return Phase8::playEffect(file); }
    void stopEffect(int effectId) override { Phase8::stopEffect(effectId); }
    HintAnimation* hintLayer() override { return scene_.hintLayer(); }
    void appreciation_Vocal(bool right) override { scene_.appreciation_Vocal(right); }
    void startSmallBurst(eng::Vec2 point) override { scene_.startSmallBurst(point); }
    void startCompletionBurst() override { scene_.startCompletionBurst(); }
    void startLevelButtonPulse() override { scene_.startLevelButtonPulse(); }
    void goToStep(int next, double delay, bool keepEventsOn) override {
        scene_.goToStep(next, delay, keepEventsOn);
    }
    OneFingerDrag& fingerDrag() override { return scene_.fingerDrag(); }
    eng::Vec2 lastTouchPosition() const override { return scene_.lastTouchPosition(); }
    void holdTouchesFor(float seconds) override { scene_.holdTouchesFor(seconds); }
    eng::Layer& layer() override { return scene_; }
    const eng::Layer& layer() const override { return scene_; }
    eng::Sprite* background() override { return scene_.background(); }
    eng::Sprite* levelButton() override { return scene_.levelButton(); }
    // While a new showing is being built, the old scene is still the running one, so its first
    // child is the previous kitchen. The result is null when nothing runs, when that child is no
    // Phase8, or when it is this very scene. The pointer belongs to the old scene and must not be
    // kept.
    KitchenStep* outgoingStep() override {
        eng::Scene* running = eng::Engine::get().director().getRunningScene();
        if (!running || running->getChildrenCount() == 0)
            return nullptr;
        auto* previous = dynamic_cast<Phase8*>(running->getChildren().front().get());
        return previous && previous != &scene_ ? previous->step() : nullptr;
    }

  private:
    Phase8& scene_;
};

// The kitchen writes Phs8_View_Counter itself, step by step; it advances no counter at init.
const MiniGameDef Phase8::kDef = MiniGameDef{"Phase8", MiniGame::Phase8}.withHoldTouches(2.0f);

// Members die in reverse order of declaration: step_ goes before stepKitchen_, so the step's
// reference to its kitchen stays valid until the step is gone.
Phase8::~Phase8() = default;

// Step 4 keeps the picture of step 3, and steps 5 and 6 return to picture 1, so step 5 loads
// Phs8_Step1_Bg.png.
int Phase8::backgroundPictureOfStep(int step) {
    if (step >= 1 && step <= 3)
        return step;
    if (step == 4)
        return 3;
    return 1;
}

void Phase8::buildContent() {
    // A copy, because goToStep overwrites the counter while this showing is still on screen.
    kitchenStep_ = Phs8_View_Counter;
    eng::log::info("Kitchen", "step ", kitchenStep_);
    char file[32];
    std::snprintf(file, sizeof file, "Phs8_Step%d_Bg.png", backgroundPictureOfStep(kitchenStep_));
    background_ = eng::Sprite::create(file);
    background_->setPosition(POSX() * 384, POSY() * 512);
    background_->setScale(POSX(), POSY());
    addChild(background_, 0);

    // The kitchen must exist before the step, which is created with a reference to it.
    stepKitchen_ = std::make_unique<StepKitchen>(*this);
    step_ = makeStep(kitchenStep_, *stepKitchen_);
    if (step_)
        step_->build();
    if (Guided_Play)
        startKitchenGuide(*this);
}

void Phase8::replayTaskVoice() {
    remindInTheKitchen(*this);
}

bool Phase8::remindsWhenGuided() const {
    return kitchenGuideLine(kitchenStep_) != nullptr;
}

void Phase8::appreciation_Vocal(bool right) {
    // One draw serves both cases: with r = 8 the praise is entry 1, "good job.mp3", while a
    // correction gets the whole r.
    uint32_t r = drawRandom();
    playEffect(right ? kKitchenPraise[r % 7] : correctionVoice(r));
}

void Phase8::goToStep(int next, double delay, bool keepEventsOn) {
    // Written before the delay, since the replacing scene reads it when it builds its content.
    Phs8_View_Counter = next;
    if (!keepEventsOn)
        Touch_Disable();
    runAction(eng::seq(
        {eng::delay(delay), eng::call([this] { replaceWithNextShowing<Phase8>(kStepFadeSeconds); })}));
}

void Phase8::touchBegan(const eng::Touch& touch) {
    if (Guided_Play)
        kitchenGuideTouched(*this);
    if (step_)
        step_->touchBegan(touch);
}

void Phase8::touchMoved(const eng::Touch& touch) {
    // Tested before the step sees the move and again after it: a tool already held hides the
    // button, and one let go during this move brings it back at once.
    if (isDragging())
        hideLevelButton();
    if (step_)
        step_->touchMoved(touch);
    // A finger sliding over the task popup must not bring the button out before the popup is done.
    if (!isDragging() && !Is_Char_Popup)
        showLevelButton();
}

void Phase8::touchEnded(const eng::Touch& touch) {
    // The button comes back before the step handles the lift, so whatever the step then does to it
    // has the last word.
    if (!Is_Char_Popup)
        showLevelButton();
    if (step_)
        step_->touchEnded(touch);
}

bool Phase8::autoplayPlay(Hands& hands) {
    return step_ && step_->autoplayPlay(hands);
}

} // namespace game
