/*
 * Asks three questions about groups of candies, and after each one lets tractors carry a growing
 * load along the road. drawQuestion() sets the kind and the five counts, taps are checked with
 * fits(), and the last right tap starts open_Tree(). The first two convoys end in changeCandy(),
 * which draws the next question; the third ends the game and starts the button's pulse. Found and
 * matching groups are running totals over all questions, so they meet whenever a question is
 * complete. Butterflies and idle tractors move alongside on their own actions.
 */
#include "game/minigames/Phase4.h"

#include "game/app/GameState.h"
#include "game/app/SkeletonCache.h"
#include "game/common/CustomActions.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/RandomDraws.h"
#include "game/common/SceneHelpers.h"

#include <cstdio>
#include <vector>

namespace game {

namespace {

const char* const kRun = "Run_EB";
const char* const kIdleStart = "Idle_EB";
const char* const kIdle = "Idle";
const char* const kFly = "Fly_orangeBlue1";
const char* const kTractorSound = "tractor.mp3";
// The idle animations use this track too, so starting a run replaces them.
constexpr int kTractorRunTrack = 1;
constexpr int kButterflyTrack = 1;
constexpr float kButterflyScale = 0.2f;
// Opacity doubles as a one-bit memory here: ApplyPath() compares it with this value and switches
// between the two. Changing a butterfly's opacity elsewhere would upset its route.
constexpr uint8_t kButterflyBound = 255; // opacity of a butterfly whose next tree is the far one
constexpr uint8_t kButterflyHome = 250;
// Measured from the foot of the tree, since the trees are anchored at their lower edge.
constexpr float kAboveTheTree = 150;
constexpr int kGroupZ = 6;
constexpr float kRotateSeconds = 0.8f;

constexpr float kGroupPositions[Phase4::kGroups][2] = {
    {92, 825}, {584, 722}, {191, 558}, {190, 385}, {634, 81}};

// The candy counts a group may get for each question kind: the lowest count and how many follow.
struct CountRange {
    // A group gets lowest … lowest + choices − 1 candies: {2, 3} means 2, 3 or 4.
    int lowest, choices;
};
// Chosen so that each question has at least two fitting groups and one that does not fit. For
// "less than 4", groups 2 and 4 get at most 3 and always fit, group 1 gets 4 or 5 and never does,
// and the other two vary. Keep this when editing, since a question without a fitting group could
// not be completed.
constexpr CountRange kCounts[3][Phase4::kGroups] = {
    {{4, 2}, {1, 3}, {1, 4}, {2, 2}, {1, 5}}, // less than 4
    {{4, 2}, {1, 4}, {1, 5}, {2, 3}, {5, 1}}, // less than 5
    {{1, 5}, {1, 3}, {4, 2}, {4, 2}, {1, 3}}, // more than 3
};

constexpr float kTree1Positions[5][2] = {{735, 805}, {532, 375}, {53, 438}, {729, 118}, {0, 5}};
constexpr float kTree3Positions[6][2] = {{481, 677}, {435, 695}, {394, 720},
                                         {128, 633}, {113, 227}, {310, 0}};
// A tree lying across the road: where its foot stands, its starting angle in degrees, whether the
// picture is mirrored, and its drawing order relative to the candy groups at 6.
struct Barrier {
    float x, y, angle;
    bool flipped;
    int z;
};
constexpr Barrier kTree2[6] = {{404, 721, -90, false, 4}, {113, 662, 70, true, 6}, {820, 470, -80, false, 6},
                               {563, 432, 70, true, 6},   {315, 3, -25, false, 6}, {125, 256, 135, true, 4}};

const char* const kButterflyHiddenSlots[] = {"orangeButterfly1",   "orangeButterfly2",   "orangeButterfly3",
                                             "pinkBlueButterfly1", "pinkBlueButterfly2", "pinkBlueButterfly3",
                                             "pinkButterfly_1",    "pinkButterfly_2",    "pinkButterfly_3"};

// The load slots, hidden at first and shown convoy by convoy.
const char* const kTractor1Slots[] = {"Candy_6 copy 2", "Candy_6 copy 3", "Candy_6 copy 4", "Candy_6 copy 5",
                                      "Candy_6 copy 6", "Candy_6 copy 7", "Candy_6 copy 8"};
// Together the three convoys show every slot in each of these lists: two, two more, then the last
// three. A slot added here stays hidden unless a convoy names it.
const char* const kTractor24Slots[] = {"Candy_1", "Candy_2", "Candy_3", "Candy_4",
                                       "Candy_5", "Candy_6", "Candy_7"};
const char* const kTractor3Slots[] = {"Candy_6 copy 2", "Candy_6 copy 3", "Candy_6 copy 4", "Candy_6 copy 5",
                                      "Candy_6 copy 6", "Candy_6 copy",   "Candy_6"};

// What each convoy changes: two barriers swing and every tractor shows its share of the load.
struct Convoy {
    // Barriers are numbered from 1. Each convoy turns a pair that no other touches: 1 and 2, 3 and
    // 4, 5 and 6.
    int barrierA;
    float angleA;
    int barrierB;
    float angleB;
    std::vector<const char*> tractor1, tractor24, tractor3;
};
const Convoy& convoyOfStage(int stage) {
    // Built once on first use and returned by reference. The stage must be 0 … 2, which
    // open_Tree() checks before calling.
    static const Convoy convoys[3] = {
        {1,
         45,
         2,
         -45,
         {"Candy_6 copy 2", "Candy_6 copy 3"},
         {"Candy_6", "Candy_7"},
         {"Candy_6", "Candy_6 copy"}},
        {3,
         0,
         4,
         -90,
         {"Candy_6 copy 4", "Candy_6 copy 5"},
         {"Candy_4", "Candy_5"},
         {"Candy_6 copy 2", "Candy_6 copy 3"}},
        {5,
         65,
         6,
         0,
         {"Candy_6 copy 6", "Candy_6 copy 7", "Candy_6 copy 8"},
         {"Candy_3", "Candy_2", "Candy_1"},
         {"Candy_6 copy 4", "Candy_6 copy 5", "Candy_6 copy 6"}},
    };
    return convoys[stage];
}

std::string candyPicture(int count, bool white) {
    char name[40];
    // The count is part of the file name, so a picture is needed for each count kCounts can yield,
    // 1 … 5, in a plain and a white form.
    std::snprintf(name, sizeof name, white ? "Phs4_Candy%d_White.png" : "Phs4_Candy%d.png", count);
    return name;
}

// A uniform number in [0, 1).
double unitDraw() {
    // Dividing by 2 to the power 32, not by one less, keeps the largest 32-bit draw below 1.
    return drawRandom() / 4294967296.0;
}
float between(float lo, float hi) {
    return lo + static_cast<float>(unitDraw()) * (hi - lo);
}

// Rocks a tree about its foot for ever: by -a, +2a, -a, each over a duration drawn once.
void sway(eng::Node* tree, float a) {
    // The durations are drawn once per tree, so neighbours rock out of step; the angles sum to
    // zero and the tree returns upright after each cycle.
    float first = between(0.8f, 1.0f), second = between(1.4f, 1.6f), third = between(0.8f, 1.0f);
    tree->runAction(eng::repeatForever(
        eng::seq({eng::rotateBy(first, -a), eng::rotateBy(second, 2 * a), eng::rotateBy(third, -a)})));
}

} // namespace

// The task popup opens every time; the idle reminder repeats the question.
const MiniGameDef Phase4::kDef =
    MiniGameDef{"Phase4", MiniGame::Phase4}.withTaskPopup(TaskPopupOn::EveryShowing).withIdleReminder();

// The bounds are strict and the kinds overlap: 4 candies fail kind 1 but fit kinds 2 and 3. Every
// kind other than 1 and 2 is treated as "more than 3".
bool Phase4::fits(int kind, int count) {
    switch (kind) {
    case 1:
        return count < 4;
    case 2:
        return count < 5;
    default:
        return count > 3;
    }
}

// Has to agree with fits() and the rows of kCounts, since all three are chosen by the same kind.
const char* Phase4::instructionVoice(int kind) {
    switch (kind) {
    case 1:
        return "Group of candies less then 4 candies.mp3";
    case 2:
        return "Group of candies less then 5 candies.mp3";
    default:
        return "Group of candies more then 3 candies.mp3";
    }
}

// Groups are numbered from 1, so that 0 can mean "no group" in groupUnderTouch().
eng::Vec2 Phase4::groupDesignPosition(int group) {
    return {kGroupPositions[group - 1][0], kGroupPositions[group - 1][1]};
}

// ---- building -------------------------------------------------------------------------------------

void Phase4::buildContent() {
    background_ = createSprite(this, "Phs4_BG.png", design(384, 512));
    background_->setScale(POSX(), POSY());
    // Set before onTaskPopupClosed() and the taps use the lock.
    tapLock_.setHolder(background_.get());
    createSprite(this, "Phs4_Grass1.png", design(384, 512));
    createSprite(this, "Phs4_Grass2.png", design(384, 512));

    // Question 1 is drawn before the meadow's own draws (the trees' sway, the butterflies' flights).
    drawQuestion();
    for (int g = 1; g <= kGroups; ++g) {
        eng::Vec2 at = design(kGroupPositions[g - 1][0], kGroupPositions[g - 1][1]);
        groups_[g - 1] = createSprite(this, candyPicture(counts_[g - 1], false), at, kGroupZ);
        // The tag carries the candy count; tapGroup() judges by it, so it must change whenever the
        // picture does.
        groups_[g - 1]->setTag(counts_[g - 1]);
    }

    // The trees must stand before the butterflies are made, because their first flights read the
    // trees' positions.
    buildMeadow();
    buildTractors();
    buildButterflies();
    schedule([this](float) { tractor_Rand_Anim(); }, "tractor_Rand_Anim", 1.0f);
}

void Phase4::buildMeadow() {
    for (int k = 0; k < 5; ++k) {
        tree1_[k] =
            createSprite(this, "Phs4_Tree1.png", design(kTree1Positions[k][0], kTree1Positions[k][1]), 5);
        // Anchored at the foot, so the position gives where the trunk meets the ground and the
        // swaying turns about that point.
        tree1_[k]->setAnchorPoint({0.5f, 0});
        sway(tree1_[k].get(), 2);
    }
    for (const auto& spot : kTree3Positions) {
        eng::Ptr<eng::Sprite> bush = createSprite(this, "Phs4_Tree3.png", design(spot[0], spot[1]), 7);
        bush->setAnchorPoint({0.5f, 0});
        sway(bush.get(), 3);
    }
    for (int k = 0; k < 6; ++k) {
        const Barrier& b = kTree2[k];
        tree2_[k] = createSprite(this, "Phs4_Tree2.png", design(b.x, b.y), b.z);
        tree2_[k]->setAnchorPoint({0.5f, 0});
        // Only the starting angle. open_Tree() later turns the barrier to an absolute angle, for
        // example barrier 1 from −90 to 45.
        tree2_[k]->setRotation(b.angle);
        tree2_[k]->setFlippedX(b.flipped);
    }
}

void Phase4::buildTractors() {
    auto make = [this](const char* name, eng::Vec2 at) {
        eng::Ptr<eng::SkeletonNode> tractor =
            createSkeleton(std::string(name) + ".json", std::string(name) + ".atlas", 1);
        tractor->setScale(POSX(), POSY());
        tractor->setPosition(at);
        addChild(tractor);
        return tractor;
    };
    // Three skeletons share one journey, and each takes over where another is hidden. Only this
    // one is visible at first.
    tractor1_ = make("Tractor1", design(681, 1021));
    tractor1_->setRotation(-10);
    tractor24_ = make("Tractor2_4", design(343, 559));
    // Mirrored, so a later change of its scale has to keep the negative sign.
    tractor24_->setScaleX(-POSX());
    tractor24_->setVisible(false);
    tractor3_ = make("Tractor3", design(228, 738));
    tractor3_->setVisible(false);
    // The load starts out of sight; each convoy reveals its share, and nothing hides it again.
    for (const char* slot : kTractor1Slots)
        HideSlot(tractor1_.get(), slot);
    for (const char* slot : kTractor24Slots)
        HideSlot(tractor24_.get(), slot);
    for (const char* slot : kTractor3Slots)
        HideSlot(tractor3_.get(), slot);
}

void Phase4::buildButterflies() {
    for (int k = 0; k < 2; ++k) {
        eng::Ptr<eng::SkeletonNode> butterfly = createSkeleton("Butterfly.json", "Butterfly.atlas", 1);
        butterfly->setScale(kButterflyScale * POSX(), kButterflyScale * POSY());
        butterfly->setPosition(1, 1);
        butterfly->setTag(k == 0 ? 1 : 3);
        butterfly->setAnimation(kButterflyTrack, kFly, true);
        for (const char* slot : kButterflyHiddenSlots)
            HideSlot(butterfly.get(), slot);
        addChild(butterfly, 10);
        // Stored before fly() is called, because fly() compares its argument with the first entry
        // to learn which butterfly it moves.
        butterflies_[k] = butterfly;
    }
    // Butterfly 1 starts for the second tree, butterfly 2 for the third.
    fly(butterflies_[0].get(), tree1_[1]->getPosition() + eng::Vec2(0, kAboveTheTree * POSY()));
    fly(butterflies_[1].get(), tree1_[2]->getPosition() + eng::Vec2(0, kAboveTheTree * POSY()));
}

// ---- questions ------------------------------------------------------------------------------------

void Phase4::drawQuestion() {
    // Also called for the first question. It clears found_ but leaves matchingTotal_ growing: with
    // 3 fitting groups in question 1 and 2 in question 2 it reaches 5, and foundTotal_ has to
    // reach 5 as well.
    ++question_;
    questionKind_ = drawBelow(3) + 1;
    for (int g = 0; g < kGroups; ++g) {
        const CountRange& range = kCounts[questionKind_ - 1][g];
        // A range with a single choice takes no random draw, so the sequence of draws depends on
        // the kind of question.
        counts_[g] = range.lowest + (range.choices > 1 ? drawBelow(range.choices) : 0);
        found_[g] = false;
        if (fits(questionKind_, counts_[g]))
            ++matchingTotal_;
    }
}

// Runs when a convoy has arrived. The old groups vanish at once, take the new pictures while
// invisible and fade in together; the question is spoken at the same moment.
void Phase4::changeCandy() {
    drawQuestion();
    for (int g = 1; g <= kGroups; ++g) {
        eng::Sprite* sprite = group(g);
        // A flash still under way would put back the old picture.
        sprite->stopAllActions();
        sprite->setOpacity(0);
        sprite->setTexture(candyPicture(counts_[g - 1], false));
        sprite->setPosition(design(kGroupPositions[g - 1][0], kGroupPositions[g - 1][1]));
        // Without the new tag a tap would be judged by the previous question's count.
        sprite->setTag(counts_[g - 1]);
        sprite->runAction(eng::fadeIn(0.5));
    }
    speakVocal();
}

void Phase4::speakVocal() {
    // The id is kept so that the next accepted tap on a group can stop the question.
    instructionEffectId_ = playEffect(instructionVoice(questionKind_));
}

// ---- entry ----------------------------------------------------------------------------------------

void Phase4::onTaskPopupClosed() {
    // Taps are shut out for as long as the tractor drives in; the question is spoken only on its
    // arrival.
    tapLock_.lockFor(kEntrySeconds);
    tractor1_->runAction(eng::seq({CCSetAnimation::create(tractor1_.get(), kRun, true),
                                   eng::call([this] { tractorEffectId_ = playEffect(kTractorSound); }),
                                   eng::moveTo(kEntrySeconds, design(344, 823)), eng::call([this] {
                                       stopTractorSound();
                                       // The hand-over: tractor 3 appears near the stopping point,
                                       // while the hidden tractor 1 moves ahead to (737, 330),
                                       // where it will take over in the second convoy.
                                       tractor1_->setVisible(false);
                                       tractor3_->setVisible(true);
                                       tractor1_->setPosition(design(737, 330));
                                       speakVocal();
                                       startIdleReminder(1.0f);
                                   })}));
    // The hint goes to the first fitting group only. kCounts makes sure that there is one.
    for (int g = 1; g <= kGroups; ++g)
        if (fits(questionKind_, counts_[g - 1])) {
            if (hintLayer())
                hintLayer()->BlinkHint(group(g)->getPosition() + eng::Vec2(40 * POSX(), -40 * POSY()),
                                       HintAnimation::kHintForever);
            break;
        }
}

// ---- taps -----------------------------------------------------------------------------------------

bool Phase4::isTappableGroup(int g) const {
    // A found group is fading away: it cannot be found twice.
    return group(g)->getOpacity() != 0 && !found_[g - 1];
}

int Phase4::groupUnderTouch() const {
    // Tappability is part of the search, so a group already found does not block another whose box
    // overlaps it.
    for (int g = 1; g <= kGroups; ++g)
        if (group(g)->getBoundingBox().containsPoint(lastTouchPosition()) && isTappableGroup(g))
            return g;
    return 0;
}

void Phase4::touchBegan(const eng::Touch& /*touch*/) {
    if (tapLock_.isLocked())
        return;
    if (int g = groupUnderTouch())
        tapGroup(g);
}

void Phase4::tapGroup(int g) {
    eng::Sprite* sprite = group(g);
    // Read from the tag, which holds the count currently shown.
    int count = sprite->getTag();
    tapLock_.lockFor(kTapLockSeconds);
    sprite->runAction(eng::seq({CCImageChange::create(candyPicture(count, true)),
                                CCImageChange::create(candyPicture(count, false), 0.2f)}));
    stopEffect(instructionEffectId_);

    if (fits(questionKind_, count)) {
        // Set before the fade begins. The opacity stays above 0 for most of the next second, so
        // opacity alone would let the same group count twice.
        found_[g - 1] = true;
        // Must come before appreciation_Vocal(), which compares this total to decide whether the
        // question is finished.
        ++foundTotal_;
        playEffect("right object tap.mp3");
        sprite->runAction(eng::fadeTo(1.0, 0));
        startSmallBurst(sprite->getPosition(), 0.5f);
        appreciation_Vocal(true);
        if (hintLayer())
            hintLayer()->HideHint();
        return;
    }
    ++wrongTaps_;
    playEffect("wrong object tap.mp3");
    // Counted over the whole showing, not in a row: wrong taps 3, 6, 9 bring the question again in
    // place of the correction voice.
    if (wrongTaps_ % 3 == 0)
        speakVocal();
    else
        appreciation_Vocal(false);
}

void Phase4::appreciation_Vocal(bool right) {
    MiniGameFrame::appreciation_Vocal(right);
    // Equal totals mean that every fitting group of the questions so far has been found. Wrong
    // taps leave here, so a finished question cannot start its convoy twice.
    if (!right || foundTotal_ < matchingTotal_)
        return;
    ++Phs4_View_Counter;
    // The pause lets the praise begin before the road opens.
    background_->runAction(eng::seq({eng::delay(kBeforeConvoySeconds), eng::call([this] { open_Tree(); })}));
}

// ---- convoys --------------------------------------------------------------------------------------

void Phase4::startTractor(eng::SkeletonNode* tractor) {
    // One id serves all tractors, so the sound of one must be stopped before the next starts, or
    // its id would be lost and it could not be stopped.
    tractor->setAnimation(kTractorRunTrack, kRun, true);
    tractorEffectId_ = playEffect(kTractorSound);
}

void Phase4::stopTractorSound() {
    stopEffect(tractorEffectId_);
}

void Phase4::open_Tree() {
    // The stage counts convoys already started; past 2 there is no convoy data left.
    if (treeStage_ > 2)
        return;
    const Convoy& convoy = convoyOfStage(treeStage_);
    tree2(convoy.barrierA)->runAction(eng::rotateTo(kRotateSeconds, convoy.angleA));
    tree2(convoy.barrierB)->runAction(eng::rotateTo(kRotateSeconds, convoy.angleB));
    // Slots stay visible from convoy to convoy, so each tractor's load grows from 2 to 4 to 7
    // pieces.
    for (const char* slot : convoy.tractor1)
        ShowSlot(tractor1_.get(), slot);
    for (const char* slot : convoy.tractor24)
        ShowSlot(tractor24_.get(), slot);
    for (const char* slot : convoy.tractor3)
        ShowSlot(tractor3_.get(), slot);

    // Drives one leg with the first tractor, swaps it for the next and drives a second leg, after
    // which the new question appears. The stops and times are captured by value, because the
    // callbacks run long after open_Tree() has returned.
    auto drive = [this](eng::SkeletonNode* first, eng::Vec2 firstStop, double firstSeconds,
                        eng::SkeletonNode* next, eng::Vec2 nextStop, double nextSeconds) {
        first->runAction(eng::seq(
            {eng::delay(kConvoyWaitSeconds), CCSetAnimation::create(first, kRun, true),
             eng::call([this] { tractorEffectId_ = playEffect(kTractorSound); }),
             eng::moveTo(firstSeconds, firstStop), eng::call([this, first, next, nextStop, nextSeconds] {
                 stopTractorSound();
                 first->setVisible(false);
                 next->setVisible(true);
                 startTractor(next);
                 next->runAction(eng::seq({eng::moveTo(nextSeconds, nextStop), eng::call([this] {
                                               stopTractorSound();
                                               changeCandy();
                                           })}));
             })}));
    };
    // Switches on the old stage and moves on in the same step, so the convoy data fetched above
    // and the case taken belong together.
    switch (treeStage_++) {
    case 0:
        // Tractor 3 leaves the place where the entry ended; the mirrored tractor takes over and
        // waits at (643, 448), from where the second convoy sets out.
        drive(tractor3_.get(), design(233, 636), 2, tractor24_.get(), design(643, 448), 4);
        break;
    case 1:
        // Ends with tractor 1 at (457, 167), the starting point of its last drive off the screen.
        drive(tractor24_.get(), design(743, 400), 1.5, tractor1_.get(), design(457, 167), 4);
        break;
    default:
        lastConvoy();
        break;
    }
}

void Phase4::lastConvoy() {
    playEffect("We collected enough number of candies.mp3");
    startCompletionBurst(kCompletionBurstDelay);
    tractor1_->runAction(eng::seq({eng::delay(kConvoyWaitSeconds), eng::call([this] {
                                       // Touches go off only when the drive begins and come back
                                       // 4.5 s later: 3 s of driving and 1.5 s of rest. Both calls
                                       // belong to this sequence, so stopping it halfway would
                                       // leave touches off.
                                       Touch_Disable();
                                       tractor1_->clearTracks();
                                       startTractor(tractor1_.get());
                                   }),
                                   eng::moveTo(3, design(-130, -200)), eng::call([this] {
                                       stopTractorSound();
                                       // Its end point is only just below a tall screen's edge: the trailer
                                       // would peek in.
                                       tractor1_->setVisible(false);
                                   }),
                                   eng::delay(1.5), eng::call([this] {
                                       Touch_Enable();
                                       startLevelButtonPulse();
                                       // Ends the automatic play; it is set after the pulse has
                                       // started, so the button is ready by then.
                                       finished_ = true;
                                   })}));
}

// ---- the meadow's life ----------------------------------------------------------------------------

void Phase4::tractor_Rand_Anim() {
    for (eng::SkeletonNode* tractor : {tractor1_.get(), tractor24_.get(), tractor3_.get()}) {
        // A tractor with any action is driving, waiting for its convoy or still idling, and must
        // not have its tracks cleared.
        if (tractor->getNumberOfRunningActions() > 0)
            continue;
        tractor->clearTracks();
        tractor->setAnimation(kTractorRunTrack, kIdleStart, false);
        // Loops beyond the delay set below, so the tractor keeps moving until the next one-second
        // tick starts the cycle again.
        tractor->addAnimation(kTractorRunTrack, kIdle, true, 0);
        tractor->runAction(
            eng::delay(GetAnimationDuration(tractor, kIdleStart) + GetAnimationDuration(tractor, kIdle)));
    }
}

void Phase4::fly(eng::SkeletonNode* butterfly, eng::Vec2 target) {
    eng::Vec2 from = butterfly->getPosition();
    // Faces the way it flies; when both points have the same x, the vertical direction decides.
    bool facesRight = from.x != target.x ? from.x <= target.x : from.y <= target.y;
    butterfly->setScaleX((facesRight ? kButterflyScale : -kButterflyScale) * POSX());
    // Between 0.008 and 0.01 s a unit, so a flight of 500 units takes 4 to 5 s. The rest at the
    // tree lasts 3 to 4 s.
    double seconds = (0.01 - 0.002 * unitDraw()) * from.distance(target);
    double rest = 3 + unitDraw();
    int which = butterfly == butterflies_[0].get() ? 1 : 2;
    eng::Ptr<eng::Sequence> flight =
        eng::seq({eng::moveTo(seconds, target), eng::call([butterfly] { butterfly->clearTracks(); }),
                  eng::delay(rest), eng::call([this, which] { ApplyPath(which); })});
    // Lets ApplyPath() stop just the flight and leave other actions on the butterfly alone.
    flight->setTag(kFlightTag);
    butterfly->runAction(flight);
}

// Called by the last step of each flight and starts the next one, so the two methods keep each
// other going without a timer.
void Phase4::ApplyPath(int which) {
    eng::SkeletonNode* butterfly = this->butterfly(which);
    butterfly->stopActionByTag(kFlightTag);
    // The wings were stopped on landing, when the tracks were cleared, so the flying animation has
    // to be started again.
    butterfly->setAnimation(kButterflyTrack, kFly, true);
    // The opacity tells which of its two trees comes next.
    int far = which == 1 ? 1 : 3, home = which == 1 ? 0 : 2;
    int tree = home;
    if (butterfly->getOpacity() == kButterflyBound) {
        tree = far;
        butterfly->setOpacity(kButterflyHome);
        butterfly->setScaleY(-kButterflyScale * POSY());
    } else {
        butterfly->setOpacity(kButterflyBound);
        butterfly->setScaleY(kButterflyScale * POSY());
    }
    fly(butterfly, tree1_[tree]->getPosition() + eng::Vec2(0, kAboveTheTree * POSY()));
}

// ---- autoplay -------------------------------------------------------------------------------------

bool Phase4::autoplayPlay(Hands& hands) {
    if (finished_)
        return false;
    if (tapLock_.isLocked())
        return true; // the tractor drives in, a tap is being judged, or a convoy is about to start
    int right = 0, wrong = 0;
    for (int g = 1; g <= kGroups; ++g) {
        // Stricter than a real tap, which accepts a group at any opacity above 0: groups still
        // fading in or out are passed over.
        if (!isTappableGroup(g) || group(g)->getOpacity() < 255)
            continue;
        bool fitting = fits(questionKind_, counts_[g - 1]);
        if (fitting && !right)
            right = g;
        if (!fitting && !wrong)
            wrong = g;
    }
    if (!right)
        return true; // the convoy drives and the next question comes by itself
    // A child now and then counts wrong.
    hands.tapOn(wrong && hands.makesMistake() ? group(wrong) : group(right));
    return true;
}

} // namespace game
