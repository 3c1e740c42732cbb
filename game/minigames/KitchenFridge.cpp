// Kitchen step 4: the fridge.
#include "game/minigames/KitchenFridge.h"

#include "game/app/GameState.h"
#include "game/common/GuidedPlay.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

#include <string>
#include <vector>

namespace game {

namespace {

// Plays the fridge step: a tap opens the door, the tray rises and is dragged in, and a timer fills
// the cooling bar until the next tap takes the tray out. Taken out in time it leads to step 5, too
// late it leads back to step 4. Much of the state lives in the sprites: the fridge's opacity says
// whether the door is open, its tag whether the tray is inside, and an action running on it locks
// it. Changing these for looks alone would change the play.
constexpr float kStickPlaces[3][2] = {{156, 155}, {274, 155}, {388, 155}};
// In the tray's own space, like the stick places, so sticks and moulds move and scale with the
// tray.
constexpr float kMouldPlaces[3][2] = {{156, 217}, {274, 216}, {390, 217}};
constexpr const char* kTooLate = "oh you newed to try again.mp3";

// Uses the unscaled content size, which is what a child's position inside the node is measured in.
eng::Vec2 middleOf(const eng::Node* node) {
    eng::Size size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}

} // namespace

KitchenFridge::KitchenFridge(Kitchen& kitchen) : KitchenStep(kitchen) {}

// Where the tray rests in front of the open fridge: it rises to this place and comes back to it
// after a missed drop.
eng::Vec2 KitchenFridge::trayHome() {
    return design(390, 130);
}

// Tested against the tray's position alone, so a tray whose edge merely overlaps the area counts
// as missed.
eng::Rect KitchenFridge::dropArea() const {
    eng::Vec2 at = fridge_->getPosition();
    return {at.x - 150, at.y - 120, 300 * POSX(), 240 * POSY()};
}

bool KitchenFridge::doorOpen() const {
    return fridge_->getOpacity() == kDoorOpen;
}

bool KitchenFridge::trayInside() const {
    return fridge_->getTag() == kInsideTag;
}

void KitchenFridge::build() {
    Kitchen& k = kitchen();
    eng::Color3B colour = flavourColour(Phs8_Which_Fruit_Flavor);

    // The tray waits below the screen with the candy of step 3 on it.
    tray_ = createSprite(&k.layer(), "Phs8_Step3_Table_Plate.png", POSX() * 390, POSY() * 130 - 800, 6);
    tray_->setScale(0.8f * AverageScale());
    iceCover_ = createSprite(tray_.get(), "Phs8_Step3_Table_Plate_ice.png", middleOf(tray_.get()), 6);
    iceCover_->setVisible(false);
    for (const auto& place : kStickPlaces)
        createSprite(tray_.get(), "Phs8_Step3_Table_Plate_Stick.png", place[0], place[1]);
    for (int i = 0; i < 3; ++i) {
        moulds_[i] = createSprite(tray_.get(), "Phs8_Step3_Table_Cream_Color.png", kMouldPlaces[i][0],
                                  kMouldPlaces[i][1]);
        moulds_[i]->setColor(colour);
    }

    fridge_ = createSprite(&k.layer(), "Phs8_Step3_Effect_Ice_Oven.png", design(420, 590));
    // Height 5 lies between the carried tray at 6 and the tray put away at 3, so the tray passes
    // in front of the door and ends behind it.
    door_ = createSprite(&k.layer(), "Phs8_Step3_Oven_Door_Part1.png", design(728, 610), 5);

    eng::Ptr<eng::Sprite> frame = createSprite(&k.layer(), "Phs8_Step2_Progress_Part1.png", design(45, 650));
    coolingBar_ = eng::ProgressBar::create(eng::Sprite::create("Phs8_Step2_Progress_Part3.png"));
    coolingBar_->setType(eng::ProgressType::Bar);
    // The midpoint at the bottom and a change rate in y alone make the bar fill upwards at full
    // width.
    coolingBar_->setMidpoint({0.5f, 0});
    coolingBar_->setBarChangeRate({0, 1});
    coolingBar_->setPosition(frame->getPosition());
    coolingBar_->setScale(POSX(), POSY());
    coolingBar_->setPercentage(0);
    k.layer().addChild(coolingBar_, 1);
    createSprite(&k.layer(), "Phs8_Step4_Good_Window.png", frame->getPosition(), 2);

    blinkAtTheHandle();
    if (eng::Sprite* background = k.background())
        background->runAction(eng::seq(
            {eng::delay(0.5),
             eng::call([this] { kitchen().playEffect("Great job!! Now place it in the fridge.mp3"); })}));
}

// The hint layer can be null, so the hint calls here are guarded.
void KitchenFridge::hideHint() {
    if (kitchen().hintLayer())
        kitchen().hintLayer()->HideHint();
}

void KitchenFridge::blinkAtTheHandle() {
    if (kitchen().hintLayer())
        kitchen().hintLayer()->BlinkHint(design(191, 597), HintAnimation::kHintForever);
}

// Shows each frame for 0.2 s after the wait. The caller sets the direction: parts 1 to 3 open the
// door, 3 to 1 shut it.
void KitchenFridge::runDoor(std::initializer_list<const char*> frames, double wait) {
    // Copied into strings because the list's storage ends with the call, while the animation runs
    // on afterwards.
    std::vector<std::string> files(frames.begin(), frames.end());
    door_->runAction(eng::seq({eng::delay(wait), eng::make<eng::Animate>(std::move(files), 0.2)}));
}

// The touch point taken into the sprite's parent space before its bounding box is asked.
bool KitchenFridge::hits(const eng::Sprite* sprite, eng::Vec2 point) const {
    eng::Vec2 local = sprite->getParent()->convertToNodeSpace(kitchen().layer().convertToWorldSpace(point));
    return sprite->getBoundingBox().containsPoint(local);
}

// One finger at a time: while the tray is held, other touches are ignored. A tap on the closed
// fridge takes the tray out if it is inside, and otherwise opens the door for it.
void KitchenFridge::touchBegan(const eng::Touch& touch) {
    if (finger_.isTaken())
        return;
    eng::Vec2 point = kitchen().lastTouchPosition();
    // A closed fridge at rest opens; while the cooling has it locked it ignores the tap.
    if (hits(fridge_.get(), point) && fridge_->getNumberOfRunningActions() == 0 &&
        fridge_->getOpacity() == kDoorClosed) {
        hideHint();
        kitchen().playEffect("door open.mp3");
        runDoor({"Phs8_Step3_Oven_Door_Part2.png", "Phs8_Step3_Oven_Door_Part3.png"});
        if (trayInside()) {
            takeTheTrayOut();
            return;
        }
        openTheFridge();
    }
    // The full opacity is a condition here, because takeTheTrayOut() lowers it to 250 to keep a
    // spoilt tray from being picked up.
    if (hits(tray_.get(), point) && tray_->getOpacity() == 255 && doorOpen()) {
        TapSound();
        selectedTool_ = kTrayTool;
        tray_->stopAllActions(); // taken on its way up, it follows the finger at once
        hideHint();
        finger_.take(touch);
    }
}

void KitchenFridge::openTheFridge() {
    fridge_->setOpacity(kDoorOpen);
    tray_->runAction(eng::easeBackOut(eng::moveTo(0.5, trayHome())));
    eng::Vec2 to = fridge_->getPosition();
    if (kitchen().hintLayer())
        kitchen().hintLayer()->OneWayHintAnimation(0.6f, trayHome().x, trayHome().y, to.x, to.y,
                                                   HintAnimation::kHintForever, 1);
}

// The timer stops first, so the bar cannot move on after the tray is out.
void KitchenFridge::takeTheTrayOut() {
    Kitchen& k = kitchen();
    k.layer().unschedule(kCoolingTimer);
    fridge_->setOpacity(kDoorOpen);
    // A bar at exactly kGoodUpTo still counts as good. The ice cover appears above the same limit,
    // so what the player sees agrees with the result.
    if (coolingBar_->getPercentage() <= kGoodUpTo) {
        k.appreciation_Vocal(true);
        k.goToStep(5, 2.0);
        float scale = 0.9f * AverageScale();
        tray_->runAction(eng::seq(
            {eng::delay(0.5),
             eng::spawn({eng::scaleTo(0.5, scale), eng::moveBy(0.5, {-50 * POSX(), -100 * POSY()})})}));
        return;
    }
    // Barely visible, but enough to fail the test for 255 in touchBegan().
    tray_->setOpacity(250);
    kitchen().playEffect(kTooLate);
    k.goToStep(4, 1.0);
}

HeldPiece KitchenFridge::heldPiece() const {
    if (selectedTool_ != kTrayTool)
        return {};
    return {tray_.get()};
}

// The tray's position jumps to the touch point; the offset from where it was grabbed is not kept.
void KitchenFridge::touchMoved(const eng::Touch& touch) {
    if (selectedTool_ == 0 || !finger_.isOwnedBy(touch))
        return;
    tray_->setPosition(kitchen().lastTouchPosition());
}

void KitchenFridge::touchEnded(const eng::Touch& touch) {
    if (selectedTool_ == 0 || !finger_.isOwnedBy(touch))
        return;
    // The hold is ended before the drop is judged, so both outcomes leave the finger free for the
    // next touch.
    selectedTool_ = 0;
    finger_.release();
    if (dropArea().containsPoint(tray_->getPosition()))
        putTheTrayIn();
    else
        tray_->runAction(eng::moveTo(0.2, trayHome()));
}

void KitchenFridge::putTheTrayIn() {
    Kitchen& k = kitchen();
    tray_->runAction(eng::moveTo(0.2, design(440, 520)));
    tray_->setLocalZOrder(3); // behind the door
    kitchen().playEffect("Door close.mp3");
    // The tray needs 0.2 s to slide in; waiting 0.4 s keeps the door from shutting on it.
    runDoor({"Phs8_Step3_Oven_Door_Part3.png", "Phs8_Step3_Oven_Door_Part2.png",
             "Phs8_Step3_Oven_Door_Part1.png"},
            0.4);
    fridge_->setOpacity(kDoorClosed);
    // From now on the next opening takes the tray out instead of calling it up.
    fridge_->setTag(kInsideTag);
    // The key is what takeTheTrayOut() and increaseProgressStep4() use to stop this timer again.
    k.layer().schedule([this](float) { increaseProgressStep4(); }, kCoolingTimer, kTickSeconds,
                       eng::Node::kRepeatForever, kFirstTick);
    // The delay does nothing itself; it counts as a running action, and touchBegan() refuses the
    // fridge while one is running.
    fridge_->runAction(eng::delay(kLockSeconds)); // the fridge stays shut meanwhile
}

// Runs once per tick. Below kGiveUpAt it fills the bar by one step, whose size goes through
// slowerWhenGuided(); from there on it ends the attempt.
void KitchenFridge::increaseProgressStep4() {
    float p = coolingBar_->getPercentage();
    if (p < kGiveUpAt) {
        float now = p + static_cast<float>(slowerWhenGuided(1));
        coolingBar_->setPercentage(now);
        // Happens once, on the first tick at or past kReminderAt. If kLockSeconds has not run out
        // by then, the lock is lifted early so that the blinking hint can be followed.
        if (now >= kReminderAt && !reminded_) {
            reminded_ = true;
            fridge_->stopAllActions(); // the lock ends
            blinkAtTheHandle();
            fridge_->setOpacity(kDoorClosed);
        }
        if (now > kGoodUpTo)
            iceCover_->setVisible(true);
        return;
    }
    Kitchen& k = kitchen();
    // Without this the next tick would come here again and ask for the step change a second time.
    k.layer().unschedule(kCoolingTimer);
    k.goToStep(4, 2.0);
    runDoor({"Phs8_Step3_Oven_Door_Part1.png", "Phs8_Step3_Oven_Door_Part2.png",
             "Phs8_Step3_Oven_Door_Part3.png"});
    iceCover_->setVisible(true);
    hideHint();
    kitchen().playEffect(kTooLate);
}

// ---- autoplay -------------------------------------------------------------------------------------

bool KitchenFridge::autoplayPlay(Hands& hands) {
    // Before the tray is inside: open the door, wait for the tray to stop, drag it in. Afterwards:
    // wait for the right moment and tap the fridge. A missed drop leaves the tag unset, so the
    // drag is simply tried again.
    const Kitchen& k = kitchen();
    if (!trayInside()) {
        if (!doorOpen()) {
            hands.tapOn(fridge_.get());
            return true;
        }
        if (tray_->getNumberOfRunningActions() > 0) {
            hands.rest(0.2);
            return true;
        }
        // Now and then a child lets go below the fridge, and the tray comes back.
        eng::Vec2 target = fridge_->getPosition();
        // At screen scale 1 the drop area reaches 120 below the fridge's position, so a drop 250
        // below misses it.
        if (hands.makesMistake())
            target = target - eng::Vec2(0, 250 * POSY());
        hands.drag(Hands::centreOf(tray_.get()), Hands::onScreen(&k.layer(), target), 0.8);
        return true;
    }
    // Once in a game the candy is left in too long and has to be made again.
    if (!askedLate_) {
        // The answer is kept in late_, as this method is called again and again while the candy
        // cools.
        askedLate_ = true;
        late_ = hands.firstTimeThisGame("fridge too late");
    }
    // Normally aims halfway between the reminder and the limit: were these 40 and 80, it would tap
    // at 60. The late case waits until 10 past the limit, where the candy is refused.
    float due = late_ ? kGoodUpTo + 10 : (kReminderAt + kGoodUpTo) / 2;
    // A tap during the lock would be ignored, so the lock is waited out as well as the bar.
    if (fridge_->getNumberOfRunningActions() > 0 || coolingBar_->getPercentage() < due) {
        hands.rest(kTickSeconds);
        return true;
    }
    hands.tapOn(fridge_.get());
    return true;
}

std::unique_ptr<KitchenStep> makeFridgeStep(Kitchen& kitchen) {
    return std::make_unique<KitchenFridge>(kitchen);
}

} // namespace game
