// Kitchen step 2: the bowl onto the stove, the stove on, and off again before the timer runs out.
#include "game/minigames/KitchenStove.h"

#include "game/app/GameState.h"
#include "game/common/GuidedPlay.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

namespace game {

namespace {

// Starting, stopping and asking about the timer all go through this key, so the three must use the
// same one.
const char* const kTimerKey = "increaseProgress";
const char* const kKnobOff = "Phs8_Step2_Steav_Part5_2.png";
const char* const kKnobOn = "Phs8_Step2_Steav_Part4_2.png";
constexpr int kBowlZ = 2;
constexpr int kParticleZ = 2;

// Beside the pot's resting place, which touchEnded sets to design(352, 549): 80 units to the right
// and 50 up. Where POSX() and POSY() are 1, that is (432, 599).
eng::Vec2 smokePoint() {
    return {352 * POSX() + 80, 549 * POSY() + 50};
}

} // namespace

eng::Vec2 KitchenStove::bowlHome() {
    return design(365, 820);
}

// The scheduler itself is asked, so there is no separate flag that could fall out of step with the
// timer.
bool KitchenStove::isTimerRunning() const {
    return kitchen().layer().isScheduled(kTimerKey);
}

void KitchenStove::build() {
    Kitchen& k = kitchen();
    stoveTop_ = createSprite(&k.layer(), "Phs8_Step2_Steav_Part1.png", design(431, 505));
    flame_ = createSprite(&k.layer(), "Phs8_Step2_Steav_Part2.png", design(431, 505));
    // The flame is there from the start but can't be seen; switchOn fades it in when it finds the
    // opacity at 0.
    flame_->setOpacity(0);
    stoveFront_ = createSprite(&k.layer(), "Phs8_Step2_Steav_Part3.png", design(675, 277));
    knob_ = createSprite(&k.layer(), kKnobOff, design(464, 207));

    bowl_ = createSprite(&k.layer(), "Phs8_Step2_Bowl_Handle2.png", bowlHome(), kBowlZ);
    eng::Size size = bowl_->getContentSize();
    bowlFront_ =
        createSprite(bowl_.get(), "Phs8_Step2_Bowl_Handle1.png", {size.width / 2, size.height / 2}, 2);
    bowlMixture_ =
        createSprite(bowl_.get(), "Phs8_Step2_Bowl_Liquid.png", {size.width / 2, size.height / 2 + 10});
    bowlMixture_->setColor(flavourColour(Phs8_Which_Fruit_Flavor));
    // Hidden while the bowl is carried; touchEnded shows it once the bowl has come to rest on the
    // stove.
    bowlShadow_ = createSprite(bowl_.get(), "Phs8_Step2_Bowl_Shadow.png", {130, 25}, -1);
    bowlShadow_->setVisible(false);

    // Makes a particle system that is on the layer but stopped. Smoke, fire and reminder give
    // nothing until resetSystem starts them.
    auto particles = [&k](const char* file, eng::Vec2 at) {
        eng::Ptr<eng::ParticleSystem> system = eng::ParticleSystem::create(file);
        system->setScale(AverageScale());
        system->setPosition(at);
        system->stopSystem();
        k.layer().addChild(system, kParticleZ);
        return system;
    };
    smoke_ = particles("beforeBurned_smoke.plist", smokePoint());
    fire_ = particles("burnedFire.plist", smokePoint());
    reminder_ = particles("fiisReminder.plist", knob_->getPosition());

    timerFrame_ = createSprite(&k.layer(), "Phs8_Step2_Progress_Part1.png", design(720, 665));
    timer_ = eng::ProgressBar::create(eng::Sprite::create("Phs8_Step2_Progress_Part2.png"));
    timer_->setType(eng::ProgressType::Bar);
    // The bar grows from its bottom edge upwards: the midpoint's y of 0 fixes the lower end, and
    // the change rate (0, 1) lets the height vary while the width stays full.
    timer_->setMidpoint({0.5f, 0});
    timer_->setBarChangeRate({0, 1});
    timer_->setPercentage(0);
    timer_->setPosition(timerFrame_->getPosition());
    timer_->setScale(POSX(), POSY());
    k.layer().addChild(timer_, 1);

    eng::Vec2 from = bowlHome(), to = stoveTop_->getPosition();
    k.hintLayer()->OneWayHintAnimation(1.0f, from.x, from.y, to.x, to.y, HintAnimation::kHintForever, 1);
    k.background()->runAction(
        eng::seq({eng::delay(1.0), eng::call([this] { kitchen().playEffect("Put it on the stove.mp3"); })}));
}

// ---- touches ------------------------------------------------------------------------------------

void KitchenStove::touchBegan(const eng::Touch& touch) {
    eng::Vec2 point = kitchen().lastTouchPosition();
    if (bowl_->getBoundingBox().containsPoint(point) && !isOnTheStove()) {
        TapSound();
        bowl_->stopAllActions(); // taken again on its way home: the finger has it now
        selectedTool_ = kBowl;
        kitchen().fingerDrag().take(touch);
        kitchen().hintLayer()->HideHint();
        return;
    }
    // The knob answers only with the bowl on the stove and with no action running on it. The
    // second test is what makes the tap lock work, as tapKnob puts a plain delay on the knob.
    if (knob_->getBoundingBox().containsPoint(point) && isOnTheStove() &&
        knob_->getNumberOfRunningActions() == 0)
        tapKnob();
}

HeldPiece KitchenStove::heldPiece() const {
    if (selectedTool_ != kBowl)
        return {};
    return {bowl_.get()};
}

// One knob does both jobs, and the state at the tap decides which. The pulse and the lock's delay
// run side by side, so the knob is free again when the longer of them ends, or when
// increaseProgress stops them.
void KitchenStove::tapKnob() {
    kitchen().hintLayer()->HideHint();
    float scale = AverageScale();
    knob_->runAction(eng::seq({eng::scaleTo(0.1, 1.1f * scale), eng::scaleTo(0.1, scale)}));
    if (isStoveOn())
        switchOff();
    else
        switchOn();
    // The tap lock: a stove just switched on cannot be switched off at once.
    knob_->runAction(eng::delay(kKnobLockSeconds));
}

void KitchenStove::switchOn() {
    kitchen().playEffect("stove on off.mp3");
    // The id is kept because the gas sound can be stopped only by it, in switchOff or in tooLate.
    gasEffect_ = kitchen().playEffect("Gas stove sound.mp3");
    if (flame_->getOpacity() == 0)
        flame_->runAction(eng::fadeIn(1.0));
    knob_->setTexture(kKnobOn);
    knob_->setOpacity(kOnOpacity);
    smoke_->resetSystem();
    // From here the timer drives the step: increaseProgress runs until switchOff or tooLate takes
    // it off the scheduler.
    kitchen().layer().schedule([this](float) { increaseProgress(); }, kTimerKey);
}

void KitchenStove::switchOff() {
    kitchen().stopEffect(gasEffect_);
    kitchen().playEffect("stove on off.mp3");
    knob_->setTexture(kKnobOff);
    knob_->setOpacity(255);
    smoke_->stopSystem();
    fire_->stopSystem();
    // The next step comes a second later. A timer still running in that time could reach the limit
    // and call tooLate, which would ask for step 2 again.
    kitchen().layer().unschedule(kTimerKey);
    kitchen().goToStep(3, 1.0);
}

// The bowl is the one tool here, so any tool but 0 means the bowl. Moves of a finger that doesn't
// own the drag are left out.
void KitchenStove::touchMoved(const eng::Touch& touch) {
    if (selectedTool_ != 0 && kitchen().fingerDrag().isOwnedBy(touch))
        bowl_->setPosition(kitchen().lastTouchPosition());
}

void KitchenStove::touchEnded(const eng::Touch& touch) {
    if (selectedTool_ == 0 || !kitchen().fingerDrag().isOwnedBy(touch))
        return;
    selectedTool_ = 0;
    kitchen().fingerDrag().release();
    // The finger's point decides, not the overlap of the pictures: the bowl counts as put down
    // when that point lies in the stove top's box.
    if (stoveTop_->getBoundingBox().containsPoint(kitchen().lastTouchPosition())) {
        bowl_->setOpacity(kOnStoveOpacity);
        // Voice, shadow and blinking hint wait for the end of the 0.2 second slide, so the child
        // is sent to the knob once the pot is in place.
        bowl_->runAction(eng::seq({eng::moveTo(0.2, design(352, 549)), eng::call([this] {
                                       kitchen().playEffect("Tap on the ON button.mp3");
                                       bowlShadow_->setVisible(true);
                                       kitchen().hintLayer()->BlinkHint(knob_->getPosition() +
                                                                            design(30, -50),
                                                                        HintAnimation::kHintForever);
                                   })}));
        return;
    }
    // A miss shows the way again after a short delay while the bowl flies home. touchBegan can
    // catch it in flight.
    eng::Vec2 from = bowlHome(), to = stoveTop_->getPosition();
    kitchen().hintLayer()->OneWayHintAnimation(0.3f, from.x, from.y, to.x, to.y, HintAnimation::kHintForever,
                                               1);
    bowl_->runAction(eng::moveTo(0.2, bowlHome()));
}

// ---- the timer ----------------------------------------------------------------------------------

void KitchenStove::increaseProgress() {
    // The limit is tested before the step is added, so the call that reaches kTooLatePercent still
    // only moves the bar, and the next one ends the try.
    double percent = timer_->getPercentage();
    if (percent >= kTooLatePercent) {
        tooLate();
        return;
    }
    timer_->setPercentage(static_cast<float>(percent + slowerWhenGuided(kTimerStep)));
    float now = timer_->getPercentage();
    // The tag marks the reminder as given, so the voice plays once although the test holds on
    // every later call. autoplayPlay reads the same tag to know when to switch off.
    if (now >= kReminderPercent && reminder_->getTag() != kRemindedTag) {
        reminder_->setTag(kRemindedTag);
        kitchen().playEffect("Tap on the Off button.mp3");
        knob_->stopAllActions(); // the tap lock ends: now is the time to switch off
        reminder_->resetSystem();
    }
    // A warning before it is too late: the pot starts to burn.
    if (now >= kBurningPercent && !fire_->isActive())
        fire_->resetSystem();
}

// The try is lost: the sounds change, the timer stops and the kitchen is asked for step 2 again.
// Without the unschedule, each further call of the timer would come back here and repeat the voice
// and the request.
void KitchenStove::tooLate() {
    kitchen().playEffect("oh you newed to try again.mp3");
    kitchen().stopEffect(gasEffect_);
    kitchen().playEffect("Stove Timer.mp3");
    kitchen().layer().unschedule(kTimerKey);
    fire_->stopSystem();
    kitchen().goToStep(2, 1.0);
}

// ---- autoplay -----------------------------------------------------------------------------------

bool KitchenStove::autoplayPlay(Hands& hands) {
    // Returning true without a move means wait. It covers the bowl's slides and the knob's pulse
    // and lock, during which a tap would be ignored.
    if (bowl_->getNumberOfRunningActions() > 0 || knob_->getNumberOfRunningActions() > 0)
        return true;
    if (!isOnTheStove()) {
        // Now and then a child lets go short of the stove and the bowl goes home.
        eng::Vec2 target = stoveTop_->getPosition();
        // A miss aims 330 higher, at 505 + 330 = 835 in design units, close to the bowl's home
        // height of 820.
        if (hands.makesMistake())
            target = target + design(0, 330);
        hands.drag(Hands::centreOf(bowl_.get()), Hands::onScreen(&kitchen().layer(), target), 0.6);
        return true;
    }
    if (!isStoveOn()) {
        hands.tapOn(knob_.get());
        return true;
    }
    if (reminder_->getTag() != kRemindedTag)
        return true; // the knob is locked until the reminder
    // Once in a game the child forgets the stove and the pot has to start again.
    if (lettingItBurn_ || hands.firstTimeThisGame("stove too long")) {
        // Keeps the choice for the calls that follow: they stop at this flag without asking hands
        // again, and leave the stove on until the timer runs out.
        lettingItBurn_ = true;
        return true;
    }
    hands.tapOn(knob_.get());
    return true;
}

std::unique_ptr<KitchenStep> makeStoveStep(Kitchen& kitchen) {
    return std::make_unique<KitchenStove>(kitchen);
}

} // namespace game
