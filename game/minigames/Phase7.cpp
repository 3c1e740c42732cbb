/*
 * Runs a memory game: five things lie twice each behind ten spots, and two spots are opened at a
 * time to find the matching copies. A layout is drawn, things and fronts are placed, and a peek
 * opens the fronts briefly. A touch leads from a front to the thing near its rest position; the
 * pick goes into first_ or second_, and the second is judged at once. A front's opacity tells
 * whether it can be picked, while tapLock_ and the touch switch hold input off during movements.
 * Five pairs bring the next showing or, in the last, the closing voice.
 */
#include "game/minigames/Phase7.h"

#include "game/app/GameState.h"
#include "game/common/CustomActions.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/RandomDraws.h"
#include "game/common/SceneHelpers.h"

#include "engine/render/ParticleSystem.h"

#include <cstdio>

namespace game {

namespace {

// The ten places of one layout: entries 1 … 5 hold the first copies of things 1 … 5, entries
// 6 … 10 the second copies.
struct Place {
    float x, y;
};
// A place has to lie close to the rest position of a front that takes taps, because thingBehind
// finds things by distance alone. In layout 1, entry 1 at (40, 511) is about 8 units from front 6
// at (32, 509), so spot 6 hides thing 1.
constexpr Place kLayouts[Phase7::kVariants][2 * Phase7::kThings] = {
    {{40, 511},
     {77, 904},
     {386, 50},
     {140, 661},
     {117, 165},
     {669, 196},
     {697, 562},
     {548, 615},
     {333, 376},
     {658, 981}},
    {{40, 511},
     {77, 904},
     {114, 159},
     {704, 564},
     {669, 196},
     {390, 42},
     {647, 989},
     {548, 615},
     {333, 376},
     {140, 661}},
    {{669, 196},
     {326, 386},
     {548, 615},
     {704, 564},
     {140, 661},
     {390, 42},
     {77, 904},
     {114, 159},
     {49, 500},
     {658, 981}},
    {{104, 165},
     {697, 562},
     {386, 50},
     {49, 500},
     {658, 981},
     {669, 196},
     {326, 386},
     {548, 615},
     {140, 661},
     {77, 904}},
};

// A thing inside this box sits behind the small fronts of spot 10, below them.
bool isBehindSpotTen(Place p) {
    // Of the places in the layouts only (548, 615) falls inside; its neighbour (697, 562) is
    // already too far right.
    return p.x > 480 && p.x < 640 && p.y > 580 && p.y < 720;
}
// Above the front background (3) and below the large fronts (5).
constexpr int kThingZ = 4;
// The small fronts have z 2, so a thing at z 4 would show in front of them even when they are
// closed.
constexpr int kThingBehindSpotTenZ = 1;

// Stays fronts neither move nor take taps, but they share their spot's opacity and picture
// changes.
enum class Opening { Swing, Slide, Stays };

// Row f − 1 describes front f. The anchor is also the pivot of a swing: front 1, anchored at (0,
// 0.5), turns about the middle of its left edge.
struct FrontLayout {
    float x, y;
    float anchorX, anchorY;
    int z;
    int spot;
    Opening opening;
    float dx, dy; // the slide, in design units
};
// The row order is a contract: rows 1–8 are the single fronts of spots 1–8, rows 9–12 make spot 9
// and rows 13–16 spot 10. frontsOfSpot, picturedFront and kFirstSmallFront repeat this numbering
// and must change with it.
constexpr FrontLayout kFrontLayouts[Phase7::kFronts] = {
    {8, 928, 0, 0.5f, 5, 1, Opening::Swing, 0, 0},
    {653, 221, 0.5f, 0.5f, 5, 2, Opening::Slide, 150, 0},
    {98, 199, 0.5f, 0.5f, 5, 3, Opening::Slide, 70, -100},
    {677, 560, 0.5f, 0.5f, 5, 4, Opening::Slide, -100, 0},
    {642, 1010, 0.5f, 0.5f, 5, 5, Opening::Slide, 0, 150},
    {32, 509, 0.5f, 0.5f, 5, 6, Opening::Slide, -150, 0},
    {134, 662, 0.5f, 0.5f, 5, 7, Opening::Slide, 70, -70},
    {318, 388, 0.5f, 0.5f, 5, 8, Opening::Slide, -120, 0},
    {356, -10, 0.5f, 0, 5, 9, Opening::Slide, -100, 0},
    {416, -10, 0.5f, 0, 5, 9, Opening::Slide, 100, 0},
    {290, -10, 0.5f, 0, 5, 9, Opening::Stays, 0, 0},
    {505, -10, 0.5f, 0, 5, 9, Opening::Stays, 0, 0},
    {524, 569, 0.5f, 0, 2, 10, Opening::Slide, -70, 0},
    {567, 564, 0.5f, 0, 2, 10, Opening::Slide, 70, 0},
    {495, 549, 0.5f, 0, 2, 10, Opening::Stays, 0, 0},
    {601, 555, 0.5f, 0, 2, 10, Opening::Stays, 0, 0},
};
constexpr float kSwingOpenDegrees = -90;
constexpr float kSmallFrontScale = 0.8f; // the fronts of spot 10
constexpr int kFirstSmallFront = 13;

// Only the moving fronts of a spot take a tap; the others go along.
bool takesTaps(int f) {
    return kFrontLayouts[f - 1].opening != Opening::Stays;
}

std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// Spots 9 and 10 are made of front picture 9.
int picturedFront(int f) {
    // Works for a front number and for a spot number alike: fronts 9–16 and spots 9 and 10 all
    // give 9, and lower numbers give themselves.
    return f < 9 ? f : 9;
}

// The delays below count from the moment the second pick is judged, not from the end of the step
// before.
constexpr int kPairParticleZ = 10000;
constexpr double kPairPulseDelay = 1.0;
constexpr double kPairCelebrationDelay = 1.5;
constexpr double kPlainPictureDelay = 1.0;
constexpr double kWrongVoiceDelay = 1.0;
constexpr double kClosingDelay = 3.0;
constexpr double kHintDelay = 4.0;
constexpr double kNextShowingFade = 0.5;

} // namespace

// Phs7_View_Counter counts the showings, but the next showing advances it, not init.
const MiniGameDef Phase7::kDef =
    MiniGameDef{"Phase7", MiniGame::Phase7}.withLevelButtonX(300).withParticleZ(1000);

// ---- the scene ------------------------------------------------------------------------------------

int Phase7::spotOfFront(int f) {
    return kFrontLayouts[f - 1].spot;
}

// For spots 1–8 the front has the spot's own number. The spot must be 1–10, since any other number
// would come back as a front that does not exist.
std::vector<int> Phase7::frontsOfSpot(int spot) {
    if (spot == 9)
        return {9, 10, 11, 12};
    if (spot == 10)
        return {13, 14, 15, 16};
    return {spot};
}

const char* Phase7::spotSound(int spot) {
    switch (spot) {
    case 1:
    case 6:
        return "bush tap.mp3";
    case 2:
    case 4:
        return "stone tap.mp3";
    default:
        return "tree tap.mp3";
    }
}

std::string Phase7::plainPicture(int spot) {
    return numbered("Phs7_Object_Front%d.png", picturedFront(spot));
}

// Read from the table, not from the sprite, so it stays the same while the front is slid aside.
eng::Vec2 Phase7::frontRestPosition(int f) {
    const FrontLayout& layout = kFrontLayouts[f - 1];
    return design(layout.x, layout.y);
}

void Phase7::buildContent() {
    variant_ = 1 + drawBelow(kVariants);

    background2_ = createSprite(this, "Phs7_BG2.png", design(384, 512));
    // The holder must be set before the lockFor below; the judging methods later run their waits
    // on this same node.
    tapLock_.setHolder(background2_.get());
    background1_ = createSprite(this, "Phs7_BG1.png", design(384, 512), 3);
    createSprite(this, "Phs7_Tree1.png", design(-10, 580))->setAnchorPoint({0.5f, 0});
    createSprite(this, "Phs7_Tree2.png", design(666, 417))->setAnchorPoint({0.5f, 0});
    createSprite(this, "Phs7_Object_Front8.png", design(343, 670), 3); // scenery, not a spot
    createThings();
    createFronts();

    tapLock_.lockFor(kStartLockSeconds);
    // On showing 1 the peek is left to onTaskPopupClosed; later showings start it themselves.
    if (Phs7_View_Counter != 1)
        scheduleOnce([this](float) { openEffectOfObjectFront(); }, 2.0f, "openEffectOfObjectFront");
}

void Phase7::createThings() {
    for (int entry = 0; entry < 2 * kThings; ++entry) {
        Place place = kLayouts[variant_ - 1][entry];
        // Entry 7, for example, gives 7 % 5 + 1 = 3: the second copy of thing 3.
        int k = entry % kThings + 1;
        eng::Ptr<eng::Sprite> thing =
            createSprite(this, numbered("Phs7_Object%d.png", k), design(place.x, place.y),
                         isBehindSpotTen(place) ? kThingBehindSpotTenZ : kThingZ);
        thing->setTag(k);
        things_[entry] = thing;
    }
}

void Phase7::createFronts() {
    for (int f = 1; f <= kFronts; ++f) {
        const FrontLayout& layout = kFrontLayouts[f - 1];
        eng::Ptr<eng::Sprite> sprite =
            createSprite(this, numbered("Phs7_Object_Front%d_Yellow.png", picturedFront(f)),
                         frontRestPosition(f), layout.z);
        sprite->setAnchorPoint({layout.anchorX, layout.anchorY});
        if (f >= kFirstSmallFront)
            sprite->setScale(kSmallFrontScale * POSX(), kSmallFrontScale * POSY());
        // This opacity is also the state "may be picked": frontAt and isSpotTappable compare with
        // it exactly, so any other opacity takes a front out of play.
        sprite->setOpacity(kClosedOpacity);
        fronts_[f - 1] = sprite;
    }
}

void Phase7::onTaskPopupClosed() {
    openEffectOfObjectFront();
    // The peek is for looking: a pick while the fronts swing would be shut by the peek's closing.
    tapLock_.lockFor(kPeekOpenSeconds + kPeekMoveSeconds);
    if (HintAnimation* hint = hintLayer()) {
        eng::Vec2 at = thing(1, 1)->getPosition() + eng::Vec2(20 * POSX(), -20 * POSY());
        // The wait runs on the hint itself so that the first pick, which stops the hint's actions,
        // also cancels a hint that has not appeared yet.
        hint->runAction(eng::seq({eng::delay(kHintDelay), eng::call([hint, at] {
                                      hint->BlinkHint(at, HintAnimation::kHintForever);
                                  })}));
    }
}

// ---- the fronts' movements --------------------------------------------------------------------------

void Phase7::openFront(int f, double seconds) {
    const FrontLayout& layout = kFrontLayouts[f - 1];
    eng::Sprite* sprite = front(f);
    // The swing goes to a fixed angle, but a slide is relative: opening front 2 twice without
    // closing it would leave it 300 units away instead of 150. Each opening therefore needs
    // exactly one closing.
    if (layout.opening == Opening::Swing)
        sprite->runAction(eng::rotateTo(seconds, kSwingOpenDegrees));
    else if (layout.opening == Opening::Slide)
        sprite->runAction(eng::moveBy(seconds, {layout.dx * POSX(), layout.dy * POSY()}));
}

void Phase7::closeFront(int f, double seconds) {
    const FrontLayout& layout = kFrontLayouts[f - 1];
    eng::Sprite* sprite = front(f);
    if (layout.opening == Opening::Swing)
        sprite->runAction(eng::rotateTo(seconds, 0));
    else if (layout.opening == Opening::Slide)
        sprite->runAction(eng::moveBy(seconds, {-layout.dx * POSX(), -layout.dy * POSY()}));
}

void Phase7::openEffectOfObjectFront() {
    playEffect("bush tap.mp3");
    playEffect("stone tap.mp3");
    playEffect("tree tap.mp3");
    for (int f = 1; f <= kFronts; ++f)
        openFront(f, kPeekMoveSeconds);
    // Counted from the start of the opening, so the time the fronts stand open is shorter by
    // kPeekMoveSeconds.
    scheduleOnce([this](float) { closeEffectOfObjectFront(); }, static_cast<float>(kPeekOpenSeconds),
                 "closeEffectOfObjectFront");
}

void Phase7::closeEffectOfObjectFront() {
    for (int f = 1; f <= kFronts; ++f)
        closeFront(f, kPeekMoveSeconds);
}

// Moves the fronts only. After a wrong pair their opacity is restored by separate actions in
// judgeWrongPair.
void Phase7::closeSingleObjecEffect(int spot) {
    for (int f : frontsOfSpot(spot))
        closeFront(f, kSpotMoveSeconds);
}

// The whole spot is marked, not just the touched front. Otherwise front 10 could be tapped after
// front 9, and the same thing would be counted as its own partner.
void Phase7::markSpot(int spot, uint8_t opacity) {
    for (int f : frontsOfSpot(spot))
        front(f)->setOpacity(opacity);
}

// ---- the picks ----------------------------------------------------------------------------------

// Where boxes overlap (fronts 4 and 14, 6 and 7) the first front in order would open the one beside
// the finger: of the fronts whose box holds the point, the one whose middle is nearest is taken.
int Phase7::frontAt(eng::Vec2 point) const {
    int nearest = 0;
    float nearestDistance = 0;
    for (int f = 1; f <= kFronts; ++f) {
        const eng::Sprite* sprite = front(f);
        const eng::Rect box = sprite->getBoundingBox();
        // The box follows the sprite's present position, so opened and found fronts must be ruled
        // out by opacity, not by place.
        if (!takesTaps(f) || sprite->getOpacity() != kClosedOpacity || !box.containsPoint(point))
            continue;
        // Measured from the middle of the box because the sprite's position is its anchor, which
        // for front 1 is the left edge and for fronts 9–16 the bottom.
        const float distance = point.distance({box.midX(), box.midY()});
        // Strictly smaller, so at equal distances the lower-numbered front wins.
        if (nearest == 0 || distance < nearestDistance)
            nearest = f, nearestDistance = distance;
    }
    return nearest;
}

int Phase7::thingBehind(int f) const {
    // The longest reach is front 1's: its thing at (77, 904) is 69 across and 24 down from (8,
    // 928), about 73 design units. The search distance has to cover that without reaching a
    // neighbour's thing, as the lowest k in range is returned.
    eng::Vec2 place = frontRestPosition(f);
    for (int k = 1; k <= kThings; ++k)
        if (thing(k, 1)->getPosition().distance(place) < kThingSearchDistance ||
            thing(k, 2)->getPosition().distance(place) < kThingSearchDistance)
            return k;
    return kNoThing;
}

void Phase7::touchBegan(const eng::Touch& /*touch*/) {
    if (tapLock_.isLocked())
        return;
    int f = frontAt(lastTouchPosition());
    if (f == 0)
        return;
    if (HintAnimation* hint = hintLayer()) {
        hint->stopAllActions(); // a hint still waiting to come is hidden as well
        hint->HideHint();
    }
    // A front with nothing behind it takes no part in a pair: its pick carries no thing.
    (firstPickNext_ ? first_ : second_).tag = thingBehind(f);
    int spot = spotOfFront(f);
    markSpot(spot, kOpenedOpacity);
    // Holds off a second pick until this spot has finished opening; the scheduled call below ends
    // it.
    Touch_Disable();
    scheduleOnce([this](float) { touchEnableUnlessFinishing(); }, static_cast<float>(kSpotMoveSeconds),
                 "Touch_Enable");
    openSingleObjecEffect(spot);
}

void Phase7::touchEnableUnlessFinishing() {
    // After the last pair input stays off until the closing voice has been heard.
    if (!finishing_)
        Touch_Enable();
}

void Phase7::openSingleObjecEffect(int spot) {
    // Must choose the same slot as touchBegan, which has already stored the tag there, so
    // firstPickNext_ may not change between the two.
    Pick& pick = firstPickNext_ ? first_ : second_;
    pick.spot = spot;
    playEffect(spotSound(spot));
    for (int f : frontsOfSpot(spot))
        openFront(f, kSpotMoveSeconds);
    // The first spot simply stays open until a second pick is made.
    if (firstPickNext_) {
        firstPickNext_ = false;
        return;
    }
    // Two empty spots have equal tags too; without the kNoThing test they would count as a pair.
    if (first_.tag != kNoThing && first_.tag == second_.tag)
        judgePair();
    else
        judgeWrongPair();
    firstPickNext_ = true;
}

void Phase7::judgeWrongPair() {
    // Copied by value into the delayed calls, because first_ and second_ are reused by the
    // following picks.
    const int spots[] = {first_.spot, second_.spot};
    for (int spot : spots)
        for (int f : frontsOfSpot(spot))
            front(f)->runAction(eng::seq({eng::delay(kWrongReopenSeconds), eng::call([sprite = front(f)] {
                                              sprite->setOpacity(kClosedOpacity);
                                          })}));
    runAction(eng::seq({eng::delay(kWrongVoiceDelay), eng::call([this] {
                            playEffect("wrong object tap.mp3");
                            appreciation_Vocal(false);
                        })}));
    // Waits on the tap lock's holder, not on the scene, so that the closing belongs to the locked
    // time.
    background2_->runAction(eng::seq({eng::delay(kJudgedLockSeconds), eng::call([this, spots] {
                                          closeSingleObjecEffect(spots[0]);
                                          closeSingleObjecEffect(spots[1]);
                                      })}));
}

void Phase7::judgePair() {
    ++pairsFound_;
    const int k = first_.tag;
    const int spots[] = {first_.spot, second_.spot};
    for (int copy = 1; copy <= 2; ++copy)
        thing(k, copy)->runAction(
            eng::seq({eng::delay(kPairPulseDelay), eng::scaleTo(0.1, 1.1f * POSX(), 1.1f * POSY()),
                      eng::scaleTo(0.1, POSX(), POSY()), eng::fadeOut(1.0)}));
    // The second delay is reduced by the first, so the next showing comes kNextShowingSeconds
    // after the judging in total.
    runAction(eng::seq({eng::delay(kPairCelebrationDelay), eng::call([this, k] { celebratePair(k); }),
                        eng::delay(kNextShowingSeconds - kPairCelebrationDelay), eng::call([this] {
                            // A child leaving for the board takes no next showing with it.
                            if (pairsFound_ >= kThings && Phs7_View_Counter < kLastShowing &&
                                !isLeavingForTheBoard()) {
                                // Raised before the scene is replaced, since the new scene's
                                // buildContent reads it.
                                ++Phs7_View_Counter;
                                replaceWithNextShowing<Phase7>(kNextShowingFade);
                            }
                        })}));
    background2_->runAction(eng::seq({eng::delay(kJudgedLockSeconds), eng::call([this, spots] {
                                          closeSingleObjecEffect(spots[0]);
                                          closeSingleObjecEffect(spots[1]);
                                      })}));
    for (int spot : spots) {
        // Set at once, not after the animations, so autoplay drops the spot immediately.
        spotFound_[spot - 1] = true;
        for (int f : frontsOfSpot(spot))
            front(f)->runAction(
                CCImageChange::create(plainPicture(spot), static_cast<float>(kPlainPictureDelay)));
    }
    if (pairsFound_ >= kThings && Phs7_View_Counter >= kLastShowing)
        finishLastShowing();
}

void Phase7::celebratePair(int k) {
    playEffect("object match particle.mp3");
    for (int copy = 1; copy <= 2; ++copy) {
        eng::Ptr<eng::ParticleSystem> sparkle = eng::ParticleSystem::create("eventPartical1.plist");
        sparkle->setPosition(thing(k, copy)->getPosition());
        sparkle->setScale(POSX(), POSY());
        addChild(sparkle, kPairParticleZ);
    }
    appreciation_Vocal(true);
}

void Phase7::finishLastShowing() {
    // Comes first: the last pick has already scheduled touchEnableUnlessFinishing, which would
    // otherwise turn touches on again long before the voice at 3.0 s.
    finishing_ = true;
    Touch_Disable();
    startCompletionBurst(static_cast<float>(kClosingDelay));
    background2_->runAction(
        eng::seq({eng::delay(kClosingDelay),
                  CCSoundAction::create("Great, Now we can move ahead.mp3", kClosingVoiceSeconds, 0),
                  eng::call([this] {
                      Touch_Enable();
                      startLevelButtonPulse();
                  })}));
}

// ---- autoplay ---------------------------------------------------------------------------------------
// A child with a memory: it does not keep the peek, but it remembers every thing it has seen behind a
// spot it opened. It opens a spot it has not seen yet, and then the partner it remembers, or, not
// knowing one, another unseen spot (a wrong pair, as a child makes before it knows).

void Phase7::rememberPicks() {
    // Spot 0 means that slot has not been used yet. An empty spot is stored as kNoThing, which
    // marks it as seen; recording the same picks again on the next call changes nothing.
    for (const Pick& pick : {first_, second_})
        if (pick.spot != 0)
            seenBehind_[pick.spot - 1] = pick.tag;
}

bool Phase7::isSpotTappable(int spot) const {
    if (isSpotFound(spot))
        return false;
    // Running actions count as busy too: a front may still be sliding or waiting for its opacity
    // to return.
    for (int f : frontsOfSpot(spot))
        if (front(f)->getOpacity() != kClosedOpacity || front(f)->getNumberOfRunningActions() > 0)
            return false;
    return true;
}

int Phase7::tappableFrontOfSpot(int spot) const {
    for (int f : frontsOfSpot(spot))
        if (takesTaps(f))
            return f;
    return 0;
}

bool Phase7::tapSpot(Hands& hands, int spot) {
    // The middle of the front, or another point of it that no earlier front covers.
    eng::Rect box = front(tappableFrontOfSpot(spot))->getBoundingBox();
    for (float v : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
        for (float u : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
            eng::Vec2 point{box.minX() + u * box.size.width, box.minY() + v * box.size.height};
            // Asks the same frontAt that a real touch uses, so the tap is sent only where it will
            // open the wanted spot.
            int f = frontAt(point);
            if (f != 0 && spotOfFront(f) == spot) {
                hands.tap(Hands::onScreen(this, point));
                return true;
            }
        }
    return false;
}

bool Phase7::autoplayPlay(Hands& hands) {
    if (pairsFound_ >= kThings)
        return Phs7_View_Counter < kLastShowing; // the next showing comes by itself
    // Done before the lock test and before any new tap, so a pick is remembered before its slot is
    // overwritten.
    rememberPicks();
    if (tapLock_.isLocked())
        return true;

    std::vector<int> unseen;
    for (int spot = 1; spot <= kSpots; ++spot)
        if (isSpotTappable(spot) && seenBehind_[spot - 1] == kUnseen)
            unseen.push_back(spot);
    // Gives 0 when no partner is known or it cannot be tapped now; a spot is never its own
    // partner.
    auto partnerOf = [this](int spot, int tag) {
        for (int other = 1; other <= kSpots; ++other)
            if (other != spot && tag != kNoThing && seenBehind_[other - 1] == tag && isSpotTappable(other))
                return other;
        return 0;
    };

    int target = 0;
    if (!firstPickNext_) {
        // The first spot is already open, so only its remembered partner is of use here.
        target = partnerOf(first_.spot, first_.tag);
    } else {
        for (int spot = 1; spot <= kSpots && target == 0; ++spot)
            if (isSpotTappable(spot) && partnerOf(spot, seenBehind_[spot - 1]) != 0)
                target = spot;
    }
    if (target == 0 && !unseen.empty())
        target = unseen[static_cast<size_t>(hands.pick(static_cast<int>(unseen.size())))];
    // Last resort: a spot already seen is opened again, so that a turn begun can still be finished
    // when nothing unseen is left.
    if (target == 0)
        for (int spot = 1; spot <= kSpots && target == 0; ++spot)
            if (isSpotTappable(spot))
                target = spot;
    if (target != 0)
        tapSpot(hands, target);
    return true; // wait while the spots are busy
}

} // namespace game
