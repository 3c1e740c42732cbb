// Kitchen step 3: sticks and moulds.
#include "game/minigames/KitchenMoulds.h"

#include "game/app/GameState.h"
#include "game/common/GuidedPlay.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

#include <cmath>

namespace game {

namespace {

// The loose sticks and the hidden ones on the tray share this picture, so layStick can swap one
// for the other without the child seeing a change.
constexpr const char* kStick = "Phs8_Step3_Table_Plate_Stick.png";
constexpr const char* kMould = "Phs8_Step3_Table_Cream_Color.png";
// Places on the tray, in the tray's own space.
constexpr float kStickPlaces[3][2] = {{156, 155}, {274, 155}, {388, 155}};
// Mould k stands over stick k: the first is at the same x of 156 and 62 units higher (217 against
// 155).
constexpr float kMouldPlaces[3][2] = {{156, 217}, {274, 216}, {390, 217}};

// A child's position counts from its parent's lower left corner, so half the parent's size centres
// the child on it.
eng::Vec2 middleOf(const eng::Node* node) {
    eng::Size size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}

// The stream of the mixture from the tilted bowl's low lip, in the bowl's own offsets (screen units),
// and how long it shows once a mould starts to fill. It is only drawn: nothing waits for it.
constexpr eng::Vec2 kLipOffset{95, -30};
constexpr float kStreamSeconds = 0.35f;
constexpr float kStreamWidthScale = 0.9f;
// Below the bowl, which build puts at 2, so the bowl covers the upper end of the stream.
constexpr int kStreamZ = 1;
constexpr double kDegreesPerRadian = 57.29577951308232;

// One round takes 2.6 seconds: 2.0 at rest, 0.3 to tilt and 0.3 to come back upright. The caller
// repeats it.
eng::Ptr<eng::ActionInterval> sway(float degrees) {
    return eng::seq({eng::delay(2.0), eng::rotateTo(0.3, degrees), eng::rotateTo(0.3, 0)});
}

} // namespace

KitchenMoulds::KitchenMoulds(Kitchen& kitchen) : KitchenStep(kitchen) {}

// All three loose sticks start here and fly back here when let go. autoplayPlay also compares
// against this point to tell a resting stick from a flying one.
eng::Vec2 KitchenMoulds::stickHome() {
    return design(55, 475);
}

eng::Vec2 KitchenMoulds::trayHome() {
    return design(154, 764);
}

// With the bowl at (300, 600) the spout is at (460, 370). moveBowl adds this offset and
// autoplayPlay subtracts it, so both must keep using the same value.
eng::Vec2 KitchenMoulds::pourOffset() {
    return {160, -230};
}

void KitchenMoulds::build() {
    Kitchen& k = kitchen();
    eng::Color3B colour = flavourColour(Phs8_Which_Fruit_Flavor);
    // The number of the next free place, not of the sticks laid: 1 means none is laid yet and 4
    // means that all three are.
    stickCount_ = 1;

    tray_ = createSprite(&k.layer(), "Phs8_Step3_Table_Plate.png", design(405, 458));
    createSprite(tray_.get(), "Phs8_Step3_Table_Plate_Shadow.png", middleOf(tray_.get()), -1);
    // The sticks on the tray exist from the start but are hidden. Laying a stick shows one of
    // these and parks the loose one, so nothing changes its parent.
    for (int i = 0; i < kSticks; ++i) {
        placedSticks_[i] = createSprite(tray_.get(), kStick, kStickPlaces[i][0], kStickPlaces[i][1]);
        placedSticks_[i]->setVisible(false);
    }
    // Made after the placed sticks, so a filled mould is drawn over its stick.
    for (int i = 0; i < kSticks; ++i) {
        moulds_[i] = createSprite(tray_.get(), kMould, kMouldPlaces[i][0], kMouldPlaces[i][1]);
        // Scale 0 means an empty mould: it can't be seen, and moveBowl takes it as one that may
        // still be filled.
        moulds_[i]->setScale(0);
        moulds_[i]->setColor(colour);
    }

    // Stick 1 is made last and lies on top; the outer two sway now and then.
    for (int i = kSticks - 1; i >= 0; --i)
        looseSticks_[i] = createSprite(&k.layer(), kStick, stickHome());
    // Index 0 is stick 1. The sway repeats forever, so touchBegan has to stop it before it sets
    // the stick upright; otherwise the stick would go on turning in the child's hand.
    looseSticks_[0]->runAction(eng::repeatForever(sway(-45)));
    looseSticks_[2]->runAction(eng::repeatForever(sway(45)));

    // The bowl waits far to the left until bringTheBowl slides it to trayHome. Its front, handle
    // and mixture are its children and so move and tilt with it.
    bowl_ = createSprite(&k.layer(), "Phs8_Step2_Bowl_Handle2.png", POSX() * 154 - 1000, POSY() * 764, 2);
    eng::Vec2 middle = middleOf(bowl_.get());
    createSprite(bowl_.get(), "Phs8_Step2_Bowl_Handle1.png", middle, 2);
    createSprite(bowl_.get(), "Phs8_Step2_Bowl_Handle3.png", middle, 2)->setColor(colour);
    createSprite(bowl_.get(), "Phs8_Step2_Bowl_Liquid.png", middle + eng::Vec2(0, 10))->setColor(colour);

    stream_ = createSprite(&k.layer(), "Prtcl_Drop.png", parked(), kStreamZ);
    stream_->setColor(colour);
    stream_->setVisible(false);

    // A hidden marker whose position is the spout's point. moveBowl measures from it, placeStream
    // ends the stream at it and heldPiece hands it out.
    pourProbe_ = createSprite(&k.layer(), "Phs8_Sugar.png", parked(), 5);
    pourProbe_->setScale(0.2f);
    pourProbe_->setVisible(false);

    showStickHint(1.5f);
}

// The tray's children keep their positions in the tray's space, while touches and loose sticks use
// the layer's. Going through world space makes the two comparable, wherever the tray stands and
// however it is scaled.
eng::Vec2 KitchenMoulds::inLayer(const eng::Node* child) const {
    return kitchen().layer().convertToNodeSpace(
        child->getParent()->convertToWorldSpace(child->getPosition()));
}

eng::Vec2 KitchenMoulds::placeOfStick(int k) const {
    return inLayer(placedStick(k));
}

eng::Vec2 KitchenMoulds::placeOfMould(int k) const {
    return inLayer(mould(k));
}

// The touch point taken into the sprite's parent space before its bounding box is asked.
bool KitchenMoulds::hits(const eng::Sprite* sprite, eng::Vec2 point) const {
    eng::Vec2 local = sprite->getParent()->convertToNodeSpace(kitchen().layer().convertToWorldSpace(point));
    return sprite->getBoundingBox().containsPoint(local);
}

// A thin stick is also taken by the square of 80 around its middle.
bool KitchenMoulds::hitsStick(const eng::Sprite* stick, eng::Vec2 point) const {
    eng::Vec2 at = stick->getPosition();
    eng::Rect square(at.x - 40, at.y - 40, 80 * POSX(), 80 * POSY());
    return hits(stick, point) || square.containsPoint(point);
}

void KitchenMoulds::hideHint() {
    if (kitchen().hintLayer())
        kitchen().hintLayer()->HideHint();
}

void KitchenMoulds::showStickHint(float delay) {
    eng::Vec2 from = design(55, 425), to = design(280, 450);
    if (kitchen().hintLayer())
        kitchen().hintLayer()->OneWayHintAnimation(delay, from.x, from.y, to.x, to.y,
                                                   HintAnimation::kHintForever, 1);
}

void KitchenMoulds::touchBegan(const eng::Touch& touch) {
    // One finger drags at a time; a second touch is ignored until the first is released.
    if (finger_.isTaken())
        return;
    eng::Vec2 point = kitchen().lastTouchPosition();
    // Stick 1 is asked first because it lies on top, and the break stops one touch from taking
    // several sticks on the same spot. Laid sticks are parked at (100000, 100000), so the next
    // touch there finds stick 2.
    for (int k = 1; k <= kSticks; ++k) {
        eng::Sprite* stick = looseStick(k);
        if (!hitsStick(stick, point))
            continue;
        kitchen().playEffect("stick pick.mp3");
        selectedTool_ = k;
        // Ends the sway, or the flight home if the stick is caught on its way; either would work
        // against the finger.
        stick->stopAllActions();
        hideHint();
        stick->setRotation(0);
        finger_.take(touch);
        break;
    }
    // The bowl is held only once it has slid in: its slide ends with the voice that asks for it.
    if (bowlReady_ && hits(bowl_.get(), point)) {
        TapSound();
        selectedTool_ = kBowlTool;
        // Ends a return to trayHome still under way, so that the move home doesn't pull against
        // the finger.
        bowl_->stopAllActions();
        bowl_->runAction(eng::rotateTo(0.3, 45));
        hideHint();
        finger_.take(touch);
    }
}

// The bowl pours from its spout: the spout goes where the child taps.
HeldPiece KitchenMoulds::heldPiece() const {
    if (selectedTool_ == kBowlTool)
        return {bowl_.get(), pourProbe_.get()};
    // No tool means no piece. Without this test looseStick(0) would read index -1.
    if (selectedTool_ == 0)
        return {};
    return {looseStick(selectedTool_)};
}

void KitchenMoulds::touchMoved(const eng::Touch& touch) {
    if (selectedTool_ == 0 || !finger_.isOwnedBy(touch))
        return;
    eng::Vec2 point = kitchen().lastTouchPosition();
    if (selectedTool_ == kBowlTool)
        moveBowl(point);
    else
        moveStick(point);
}

// The stick is drawn above the finger, so the distance is measured from the stick and not from the
// touch. With POSY() at 1, a finger at y 300 holds the stick at y 380.
void KitchenMoulds::moveStick(eng::Vec2 point) {
    eng::Sprite* stick = looseStick(selectedTool_);
    stick->setPosition(point.x, point.y + kStickLift * POSY());
    // With all sticks laid there is no place 4, and asking for it would read past the end of
    // placedSticks_.
    if (stickCount_ > kSticks)
        return;
    // The place follows the count and not the stick's own number: if stick 2 is taken while stick
    // 1 is still flying home, it goes to place 1.
    if (stick->getPosition().distance(placeOfStick(stickCount_)) <= forgivingSnap(kSnapDistance))
        layStick(stick);
}

void KitchenMoulds::layStick(eng::Sprite* stick) {
    Kitchen& k = kitchen();
    kitchen().playEffect("put sound.mp3");
    stick->setPosition(parked());
    placedStick(stickCount_)->setVisible(true);
    k.startSmallBurst(placeOfStick(stickCount_));
    // Raised only after the place has been shown and its burst started, as both need the old
    // number. `laid` keeps that number for the choice below.
    int laid = stickCount_++;
    // The drag ends here with the finger still down. With the tool at 0, later moves and the
    // release of this touch do nothing, so the parked stick stays parked.
    selectedTool_ = 0;
    finger_.release();
    if (laid < kSticks)
        k.appreciation_Vocal(true);
    else
        bringTheBowl();
}

// Called after the third stick. bowlReady_ is set when the 0.5 second slide is over, and until
// then touchBegan ignores the bowl. The hint's delay of 0.7 starts it after the slide.
void KitchenMoulds::bringTheBowl() {
    bowl_->runAction(eng::seq({eng::easeBackOut(eng::moveTo(0.5, trayHome())), eng::call([this] {
                                   bowlReady_ = true;
                                   kitchen().playEffect("Now put the liquid.mp3");
                               })}));
    eng::Vec2 to = design(286, 500);
    if (kitchen().hintLayer())
        kitchen().hintLayer()->OneWayHintAnimation(0.7f, trayHome().x, trayHome().y, to.x, to.y,
                                                   HintAnimation::kHintForever, 1);
}

// The stream hangs from the bowl's lip to the spout's point, a stretched drop tinted like the mixture.
void KitchenMoulds::placeStream() {
    // Both ends are fixed offsets from the bowl, so the stream keeps its shape while it moves:
    // (160, -230) less (95, -30) is (65, -200), about 210 units long.
    eng::Vec2 lip = bowl_->getPosition() + kLipOffset, end = pourProbe_->getPosition();
    eng::Vec2 along = end - lip;
    eng::Size drop = stream_->getContentSize();
    stream_->setPosition((lip + end) * 0.5f);
    // With x given before y, atan2 measures the angle from the vertical: (65, -200) gives about
    // 162 degrees.
    stream_->setRotation(static_cast<float>(std::atan2(along.x, along.y) * kDegreesPerRadian));
    stream_->setScale(kStreamWidthScale * AverageScale(),
                      drop.height > 0 ? lip.distance(end) / drop.height : 0);
}

void KitchenMoulds::pourInto() {
    // Drops the hide still pending from an earlier mould, which would otherwise cut the new stream
    // short.
    stream_->stopAllActions();
    stream_->setVisible(true);
    placeStream();
    stream_->runAction(eng::seq({eng::delay(kStreamSeconds), eng::make<eng::Hide>()}));
}

void KitchenMoulds::stopStream() {
    stream_->stopAllActions();
    stream_->setVisible(false);
}

// Runs on every move of the held bowl: it places bowl and spout, fills at most one mould and ends
// the step when the last one is filled.
void KitchenMoulds::moveBowl(eng::Vec2 point) {
    bowl_->setPosition(point);
    pourProbe_->setPosition(point + pourOffset());
    if (stream_->isVisible())
        placeStream();
    for (int k = 1; k <= kSticks; ++k) {
        eng::Sprite* m = mould(k);
        if (pourProbe_->getPosition().distance(placeOfMould(k)) <= forgivingSnap(kPourDistance) &&
            m->getNumberOfRunningActions() == 0 && m->getScaleX() <= 0) {
            // The tag is set as the mould starts to grow, so allMouldsFilled counts it 0.2 seconds
            // before it has its full size.
            m->runAction(eng::scaleTo(0.2, 1.0f));
            m->setTag(kFilledTag);
            pourInto();
            break;
        }
    }
    if (!allMouldsFilled())
        return;
    Kitchen& k = kitchen();
    k.appreciation_Vocal(true);
    bowl_->runAction(eng::moveTo(0.5, {-800 * POSX(), bowl_->getPositionY()}));
    // Cleared before the finger lifts, so touchEnded returns early and doesn't send the leaving
    // bowl back to trayHome.
    selectedTool_ = 0;
    finger_.release();
    k.goToStep(4, 1.0);
}

bool KitchenMoulds::allMouldsFilled() const {
    for (int k = 1; k <= kSticks; ++k)
        if (mould(k)->getTag() != kFilledTag)
            return false;
    return true;
}

void KitchenMoulds::touchEnded(const eng::Touch& touch) {
    if (selectedTool_ == 0 || !finger_.isOwnedBy(touch))
        return;
    if (selectedTool_ == kBowlTool) {
        stopStream();
        bowl_->runAction(eng::spawn({eng::moveTo(0.2, trayHome()), eng::rotateTo(0.2, 0)}));
    } else {
        // The hint comes back only while no stick has been laid; after the first one the child
        // knows the move.
        if (stickCount_ == 1)
            showStickHint(0.3f);
        looseStick(selectedTool_)->runAction(eng::moveTo(0.2, stickHome()));
    }
    selectedTool_ = 0;
    finger_.release();
}

// ---- autoplay -------------------------------------------------------------------------------------

bool KitchenMoulds::autoplayPlay(Hands& hands) {
    const Kitchen& k = kitchen();
    if (stickCount_ <= kSticks) {
        eng::Sprite* stick = looseStick(stickCount_);
        // A swaying stick has a running action too, but it is at home and may be taken. Only one
        // that is both moving and away from home is waited for.
        if (stick->getNumberOfRunningActions() > 0 && stick->getPosition() != stickHome()) {
            hands.rest(0.2); // on its way home
            return true;
        }
        // The stick hangs above the finger: the finger goes below its place. Now and then a child
        // lets go too low, and the stick flies home.
        eng::Vec2 finger = placeOfStick(stickCount_) - eng::Vec2(0, kStickLift * POSY());
        // Three snap distances are 105 units, well beyond the reach of 35, or 52.5 in guided play.
        if (hands.makesMistake())
            finger = finger - eng::Vec2(0, 3 * kSnapDistance);
        hands.drag(Hands::onScreen(&k.layer(), stickHome()), Hands::onScreen(&k.layer(), finger), 0.6);
        return true;
    }
    // Waits for the slide in and for a return home, so that the drag starts from a bowl at rest.
    if (!bowlReady_ || bowl_->getNumberOfRunningActions() > 0) {
        hands.rest(0.2);
        return true;
    }
    for (int m = 1; m <= kSticks; ++m) {
        if (mould(m)->getTag() == kFilledTag)
            continue;
        // The spout pours pourOffset() from the bowl's middle, which follows the finger.
        eng::Vec2 finger = placeOfMould(m) - pourOffset();
        hands.drag(Hands::centreOf(bowl_.get()), Hands::onScreen(&k.layer(), finger), 0.6);
        return true;
    }
    hands.rest(0.2); // the fridge comes next by itself
    return true;
}

} // namespace game

namespace game {

std::unique_ptr<KitchenStep> makeMouldsStep(Kitchen& kitchen) {
    return std::make_unique<KitchenMoulds>(kitchen);
}

} // namespace game
