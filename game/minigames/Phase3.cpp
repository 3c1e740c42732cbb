/*
 * Builds a tree of letters from one random draw, judges each tap on them and walks the heroine to
 * the copies caught. The draw comes first and fixes group sizes, places and alphabet letters;
 * sprites are then made slot by slot, with a tag marking the target copies. A tap that passes the
 * tap lock goes either to the catch or to the wrong-tap path. caughtCount_ rises when a catch
 * starts, and the praise at its end compares it with targetTotal_ to finish the field. Any running
 * action on the heroine marks her as busy and keeps the idle behaviour away.
 */
#include "game/minigames/Phase3.h"

#include "game/app/GameState.h"
#include "game/app/SkeletonCache.h"
#include "game/common/CustomActions.h"
#include "game/common/DriftingCloud.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/RandomDraws.h"
#include "game/common/SceneHelpers.h"
#include "game/platform/demoClass.h"

#include "engine/app/Engine.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

namespace game {

namespace {

// Design coordinates, indexed without a bounds check by the values of placeOrder_, a shuffle of 0
// … kPlaces − 1. The table must therefore stay full when kPlaces changes.
const eng::Vec2 kLetterPlaces[Phase3::kPlaces] = {
    {176.34f, 951.93f}, {290.15f, 967.26f}, {417.94f, 965.07f}, {72.51f, 662.97f},  {693.49f, 865.46f},
    {59.53f, 846.56f},  {172.35f, 819.49f}, {317.11f, 835.91f}, {424.93f, 842.48f}, {579.68f, 803.07f},
    {552.72f, 961.26f}, {195.31f, 689.24f}, {311.12f, 702.37f}, {471.86f, 713.32f}, {630.59f, 653.12f},
};

// char_Random_Anim() picks with a mask of 3, which yields 0 … 3, so this table must keep four
// entries or the mask must change with it.
const char* const kIdleTurns[] = {"Left", "Right", "Random", "Lookaround"};

// Limits what a single draw may add to a group. The last group is not bound by it, since it takes
// whatever is left over.
constexpr int kMostAddedPerGroup = 5;
constexpr float kLetterScale = 0.85f;
constexpr int kLetterZ = 3;
// Above the resting letters (3) and the heroine (2), so that a falling letter passes in front of
// both.
constexpr int kTappedLetterZ = 4;
constexpr int kHeroineZ = 2;
constexpr float kHeroineScale = 0.9f;
constexpr float kHeroineDesignX = 190;
constexpr float kHeroineDesignY = 70;
constexpr float kBagDesignY = 380; // where a caught letter ends, in her bag
constexpr float kFallSeconds = 0.5f;
constexpr float kBagSoundSeconds = 0.26f;
constexpr float kPressedSeconds = 0.1f;
constexpr float kFirstSecondLock = 1.0f;
constexpr float kWalkInSeconds = 0.5f;
constexpr float kFirstIdleDelay = 4.0f;
constexpr float kHintDesignDx = 40, kHintDesignDy = -30;

// Both branches of judgeWrongTap() use this key, so either can cancel a name still waiting to be
// spoken.
const char* const kSpeakVocalKey = "speak_Vocal";

std::string letterBase(char l) {
    char name[32];
    std::snprintf(name, sizeof name, "Phase3_alpha_%c", l);
    return name;
}

// A file name from a format with one %s.
std::string filled(const char* format, const std::string& text) {
    // snprintf cuts a longer name short instead of overrunning the buffer. The longest name built
    // here, such as "thats the letter k.mp3", has 22 characters.
    char name[64];
    std::snprintf(name, sizeof name, format, text.c_str());
    return name;
}

// Rotate by −3°, +6°, −3°, for ever; each of the three durations draws its own jitter.
void swayForever(eng::Node* grass) {
    // Drawn once, so each clump keeps its own rhythm: a cycle lasts between 3.0 and 3.6 s. The
    // three angles add up to zero, so the grass does not creep away from its starting angle.
    double u1 = drawRandom() / 4294967295.0;
    double u2 = drawRandom() / 4294967295.0;
    double u3 = drawRandom() / 4294967295.0;
    grass->runAction(
        eng::repeatForever(eng::seq({eng::rotateBy(0.8 + 0.2 * u1, -3), eng::rotateBy(1.4 + 0.2 * u2, 6),
                                     eng::rotateBy(0.8 + 0.2 * u3, -3)})));
}

} // namespace

// The showing counter is Phs3_View_Counter; the back key is listened to after 1.0 s (it does
// nothing), and the level button answers a tap even while it is hidden.
const MiniGameDef Phase3::kDef = MiniGameDef{"Phase3", MiniGame::Phase3}
                                     .withShowingCounter(&Phs3_View_Counter)
                                     .withKeyBackDelay(1.0f)
                                     .withLevelButton(LevelButtonVisibility::NotTested)
                                     .withIdleReminder();

eng::Vec2 Phase3::letterPlace(int place) {
    const eng::Vec2& p = kLetterPlaces[place];
    return design(p.x, p.y);
}

// The order matters: the letters are made from the drawn field, and the scenery supplies the
// background that holds the tap lock.
void Phase3::buildContent() {
    demoClass::QORAPromotion_ShowHomeScreenPopup(false);
    demoClass::QORAPromotion_HideMoreButton();

    drawLetterField();
    createScenery();
    createLetters();
    createHeroine();

    schedule([this](float) { char_Random_Anim(); }, "char_Random_Anim", 1.0f);
    startDriftingClouds(this, this);
}

// ---- the letter field ---------------------------------------------------------------------------

void Phase3::drawLetterField() {
    // The remainder is 0 … 5, giving 10 … 15 letters. The upper end equals kPlaces, the size of
    // both letters_ and the place table, so neither number can grow alone.
    letterCount_ = kMinLetters + static_cast<int>(drawRandom() % 6);
    // Shuffling a run of distinct numbers, rather than drawing each one, guarantees that no two
    // letters share a place and no two groups share a letter of the alphabet.
    std::iota(placeOrder_.begin(), placeOrder_.end(), 0);
    shuffleFromLastIndex(placeOrder_);
    std::iota(alphabetOrder_.begin(), alphabetOrder_.end(), 0);
    shuffleFromLastIndex(alphabetOrder_);

    // Each group starts with one letter and the rest is dealt out in turn. With 12 letters 7
    // remain: a draw of 3 makes group 0 four, a draw of 4 makes group 1 five, nothing remains, and
    // the sizes are 4, 5, 1, 1, 1.
    groupSizes_.fill(1);
    int remaining = letterCount_ - kGroups;
    for (int g = 0; g < kGroups - 1 && remaining > 0; ++g) {
        // The +1 lets a group receive everything that is left, or nothing at all.
        int added = std::min(static_cast<int>(drawRandom() % static_cast<uint32_t>(remaining + 1)),
                             kMostAddedPerGroup);
        groupSizes_[g] += added;
        remaining -= added;
    }
    // The remainder lands here, so the sizes add up to letterCount_ whatever was drawn before.
    groupSizes_[kGroups - 1] += remaining;
    settleTargetGroup();
}

// The earlier group wins a tie and takes one letter from the later one, so the target letter always
// has more copies than any other.
void Phase3::settleTargetGroup() {
    targetGroup_ = 0;
    for (int g = 1; g < kGroups; ++g) {
        // Taken anew on each pass because the target may have moved; as a reference it lets the
        // tie branch raise the stored size itself.
        int& best = groupSizes_[targetGroup_];
        if (groupSizes_[g] > best) {
            targetGroup_ = g;
        } else if (groupSizes_[g] == best) {
            // One letter changes groups, so the total stays the same: 4, 4, 1, 2, 1 becomes 5, 3,
            // 1, 2, 1. Without this step two letters could be equally frequent and the target
            // would not stand out.
            --groupSizes_[g];
            ++best;
        }
    }
}

void Phase3::createScenery() {
    eng::Size window = eng::Engine::get().director().getWinSize();
    background_ = createSprite(this, "Phase3_BG.png", eng::Vec2(window.width / 2, window.height / 2));
    // The lock needs its holder before the first lockFor(), so the background has to exist by now.
    tapLock_.setHolder(background_.get());
    tapLock_.lockFor(kFirstSecondLock);

    eng::Ptr<eng::ParticleSystem> sky = eng::ParticleSystem::create("SkyParticle.plist");
    sky->setPosition(512, 868);
    addChild(sky);

    tree_ = createSprite(this, "Phase3_TREE.png", design(393, 666.3f), 1);
    swayForever(createSprite(this, "Phs3_Grass1.png", design(385, 245), 2).get());
    swayForever(createSprite(this, "Phs3_Grass2.png", design(428, 286), 1).get());
    swayForever(createSprite(this, "Phs3_Grass1.png", design(505, 272), 2).get());
}

// Fills the slots group by group, so copies of a letter have neighbouring slot numbers; the
// shuffled placeOrder_ is what scatters them over the tree. Slots from letterCount_ upwards keep a
// null sprite, which is why the loops over letters stop at letterCount_.
void Phase3::createLetters() {
    int slot = 0;
    for (int g = 0; g < kGroups; ++g) {
        char l = groupLetter(g);
        for (int k = 0; k < groupSizes_[g]; ++k, ++slot) {
            Letter& letter = letters_[slot];
            // Must be set before the sprite is made, because normalPicture() builds the file name
            // from it.
            letter.base = letterBase(l);
            letter.letter = std::string(1, l);
            letter.sprite = createSprite(this, normalPicture(slot), letterPlace(placeOrder_[slot]));
            letter.sprite->setScale(kLetterScale);
            letter.sprite->setLocalZOrder(kLetterZ);
            if (g == targetGroup_) {
                // isTargetCopy() reads this tag, so it decides what counts as a right tap;
                // targetTotal_ has to be counted along with it or the field would end too early or
                // never.
                letter.sprite->setTag(kTargetTag);
                ++targetTotal_;
                targetLetter_ = letter.letter;
            }
        }
    }
}

void Phase3::createHeroine() {
    heroine_ = createSkeleton("Phase_3.json", "Phase_3.atlas", 1);
    heroine_->setScale(kHeroineScale * POSX(), kHeroineScale * POSY());
    heroine_->setPosition(kHeroineDesignX * POSX() - kWalkInDistance, kHeroineDesignY * POSY());
    addChild(heroine_, kHeroineZ);
    heroine_->setAnimation(1, "Idle_EB", true);
}

float Phase3::animationLength(const char* name) const {
    return GetAnimationDuration(heroine_.get(), name);
}

// ---- the opening ------------------------------------------------------------------------------------

void Phase3::walkInHeroine() {
    // A relative move, so it may run only once per showing: a second call would carry her onwards
    // from where she stands.
    heroine_->runAction(eng::moveBy(kWalkInSeconds, {kWalkInDistance * POSX(), 0}));
}

void Phase3::onTaskPopupClosed() {
    if (Phs3_View_Counter == 1) {
        // When the popup ends by itself the letters answer at once: they wait until she has arrived,
        // or a quick tap would stop her on the way in and send her walking from off the screen.
        walkInHeroine();
        tapLock_.lockFor(kWalkInSeconds);
        // Replaces the looping idle at once; the two animations added next queue behind it on the
        // same track.
        heroine_->setAnimation(1, "End_Idle_EB", false);
        heroine_->addAnimation(1, "End_Idle", false);
        heroine_->addAnimation(1, "Start", false);
        // While she greets, the idle behaviour leaves her alone.
        heroine_->runAction(eng::delay(animationLength("End_Idle_EB") + animationLength("End_Idle") +
                                       animationLength("Start")));
    }
    speak_Vocal();
    startIdleReminder(kFirstIdleDelay);
    // The hint points at the lowest-numbered target copy. The negative result and the hint layer
    // are both tested, since either may be absent.
    int first = firstCatchable();
    if (first >= 0 && hintLayer()) {
        eng::Vec2 p = letterSprite(first)->getPosition();
        hintLayer()->BlinkHint({p.x + kHintDesignDx * POSX(), p.y + kHintDesignDy * POSY()},
                               HintAnimation::kHintForever);
    }
}

// A later showing: she walks in while "catch some more letters" plays (no letter counts meanwhile),
// and the letter is named after it.
void Phase3::startLaterShowing() {
    walkInHeroine();
    background_->runAction(
        eng::seq({CCSoundAction::create("Great!! catch some more letters.mp3", kLaterOpeningSeconds, 0),
                  eng::call([this] { speak_Vocal(); })}));
}

void Phase3::speak_Vocal() {
    // The id is kept so that a catch or a guided correction can cut the name short.
    instructionEffectId_ = playEffect(filled("%s.mp3", targetLetter_));
}

// ---- the heroine at rest ------------------------------------------------------------------------

void Phase3::char_Random_Anim() {
    // Walks, greetings and the delay below are all actions on her node, so this one test keeps the
    // timer from breaking into any of them.
    if (heroine_->getNumberOfRunningActions() > 0)
        return;
    heroine_->clearTracks();
    const char* turn = kIdleTurns[drawRandom() & 3];
    heroine_->setAnimation(1, turn, false);
    // This delay does nothing but keep her busy for as long as the three queued animations last;
    // without it the next tick would cut them off.
    heroine_->runAction(
        eng::delay(animationLength(turn) + animationLength("Idle_EB") + animationLength("Idle")));
    heroine_->addAnimation(1, "Idle_EB", false);
    heroine_->addAnimation(1, "Idle", false);
}

// ---- taps -----------------------------------------------------------------------------------------

std::string Phase3::normalPicture(int slot) const {
    // The three pictures of a letter differ only in a suffix: for k they are Phase3_alpha_k.png,
    // Phase3_alpha_k1.png when pressed and Phase3_alpha_k2.png when highlighted.
    return filled("%s.png", letters_.at(slot).base);
}

std::string Phase3::pressedPicture(int slot) const {
    return filled("%s1.png", letters_.at(slot).base);
}

std::string Phase3::highlightPicture(int slot) const {
    return filled("%s2.png", letters_.at(slot).base);
}

bool Phase3::isCatchable(int slot) const {
    const Letter& letter = letters_.at(slot);
    return isTargetCopy(slot) && letter.sprite->isVisible() && !letter.tapped;
}

int Phase3::firstCatchable() const {
    for (int j = 0; j < letterCount_; ++j)
        if (isCatchable(j))
            return j;
    // Every copy has been tapped. Callers test for this before using the result, because at()
    // throws on such an index.
    return -1;
}

void Phase3::touchBegan(const eng::Touch& /*touch*/) {
    if (tapLock_.isLocked())
        return;
    eng::Vec2 point = lastTouchPosition();
    // A caught copy is hidden but still lies at its drop point: a tap there is a wrong one.
    for (int j = 0; j < letterCount_; ++j) {
        // Where bounding boxes overlap the lower slot wins, and one touch judges one letter at
        // most. A tap that hits no letter has no effect.
        if (!letterSprite(j)->getBoundingBox().containsPoint(point))
            continue;
        if (isCatchable(j))
            catchLetter(j);
        else
            judgeWrongTap(j);
        return;
    }
}

void Phase3::flashPicture(int slot, const std::string& picture, float seconds) {
    // The closing picture is always the normal one, so flashes that overlap still leave the letter
    // looking untouched.
    letterSprite(slot)->runAction(eng::seq(
        {CCImageChange::create(picture), eng::delay(seconds), CCImageChange::create(normalPicture(slot))}));
}

void Phase3::catchLetter(int slot) {
    Letter& letter = letters_[slot];
    // Marked at once: a copy on its way down is no longer there to be caught.
    letter.tapped = true;
    letter.sprite->setLocalZOrder(kTappedLetterZ);
    flashPicture(slot, pressedPicture(slot), kPressedSeconds);
    playEffect("alphabet tap.mp3");
    // Silences the letter's name and the previous confirmation, so that the new confirmation is
    // not spoken over them.
    stopEffect(instructionEffectId_);
    stopEffect(confirmationEffectId_);
    confirmationEffectId_ = playEffect(filled("thats the letter %s.mp3", letter.letter));
    character_Walk_Effect(slot);
    wrongStreak_ = 0;
    if (hintLayer())
        hintLayer()->HideHint();
}

void Phase3::judgeWrongTap(int slot) {
    // With false this only passes through to the base class; the check for a finished field is
    // skipped.
    appreciation_Vocal(false);
    ++wrongTapCount_;
    ++wrongStreak_;
    flashPicture(slot, pressedPicture(slot), kPressedSeconds);
    // A streak of three lights up a copy that can still be caught. It stays lit for as long as the
    // tap lock set below, 1.0 s each.
    if (wrongStreak_ >= 3) {
        int shown = firstCatchable();
        if (shown >= 0)
            flashPicture(shown, highlightPicture(shown), kHighlightSeconds);
        // Needs both the streak and a total divisible by 3. Two wrong taps, a catch and three more
        // wrong taps give streak 3 but total 5: a copy lights up and no name follows. The next
        // wrong tap, total 6, brings the name. Guided play is left to the branch below.
        if (wrongTapCount_ % 3 == 0 && !Guided_Play) {
            unschedule(kSpeakVocalKey);
            scheduleOnce([this](float) { speak_Vocal(); }, kRepeatNameDelay, kSpeakVocalKey);
        }
    }
    if (Guided_Play) {
        // After every wrong tap the child hears again which letter to catch, after the correction.
        stopEffect(instructionEffectId_);
        // Drops a name still pending from the tap before, so quick wrong taps lead to one
        // repetition instead of several.
        unschedule(kSpeakVocalKey);
        scheduleOnce([this](float) { speak_Vocal(); }, kRepeatNameDelay, kSpeakVocalKey);
    }
    tapLock_.lockFor(kWrongTapLock);
}

// ---- the catch ----------------------------------------------------------------------------------------

void Phase3::character_Walk_Effect(int slot) {
    // Counted at the start of the catch, while the field is judged finished only when the praise
    // comes at its end.
    ++caughtCount_;
    eng::Sprite* letter = letterSprite(slot);
    eng::Vec2 at = letter->getPosition();
    float dx = at.x - heroine_->getPositionX();
    float walk1 = animationLength("Walk1"), walk3 = animationLength("Walk3"),
          walk4 = animationLength("Walk4");
    eng::Node* hero = heroine_.get();

    // Also drops a praise still pending from the previous catch. If it survived, it could find
    // caughtCount_ already complete, finish the field during the last walk, and the last praise
    // would finish it a second time.
    heroine_->stopAllActions();
    heroine_->clearTracks();
    float walkSeconds = 0;
    if (std::fabs(dx) > kNoWalkDistance) {
        // Constant speed: a letter 400 units away takes 2 s. Within kNoWalkDistance this stays 0
        // and she catches on the spot.
        walkSeconds = std::fabs(dx) / kWalkSpeed;
        // She faces right; walking left she is mirrored.
        heroine_->setScaleX((dx > 0 ? 1 : -1) * kHeroineScale * POSX());
        heroine_->setAnimation(0, "Walk1", false);
        heroine_->runAction(eng::seq({
            eng::delay(walk1),
            CCAddAnimation::create(heroine_.get(), "Walk2", true),
            eng::moveTo(walkSeconds, {at.x, hero->getPositionY()}),
            eng::call([this] {
                // Walk2 loops, so the tracks must be cleared on arrival or the queued Walk3 would
                // not take over cleanly from the stride.
                heroine_->clearTracks();
                heroine_->addAnimation(0, "Walk3", false);
                heroine_->addAnimation(0, "Walk4", false);
            }),
            eng::delay(walk3 + walk4),
            eng::call([this] { appreciation_Vocal(true); }),
        }));
        // Covers the walk and the lifting of the bag plus a margin, so that a new tap does not
        // pull her away from under a falling letter.
        tapLock_.lockFor(walkSeconds + walk1 + walk3 + kCatchLockExtra);
    } else {
        heroine_->setAnimation(0, "Walk3", false);
        heroine_->runAction(eng::seq({
            eng::delay(walk3),
            CCAddAnimation::create(heroine_.get(), "Walk4", false),
            eng::delay(walk4),
            eng::call([this] { appreciation_Vocal(true); }),
        }));
        tapLock_.lockFor(walk3 + walk4 + kCatchLockExtra);
    }
    // Runs on the letter itself, apart from her sequence, and starts after the walking time plus
    // the length of Walk3. The fall is straight down: x stays and only y changes, to the height of
    // the bag.
    letter->runAction(eng::seq({
        eng::delay(walkSeconds + walk3),
        eng::spawn({eng::moveTo(kFallSeconds, {at.x, kBagDesignY * POSY()}),
                    CCSoundAction::create("alphabet fall.mp3", kFallSeconds, 0)}),
        eng::make<eng::Hide>(),
        CCSoundAction::create("alphabet collect in bag.mp3", kBagSoundSeconds, 0),
    }));
}

void Phase3::appreciation_Vocal(bool right) {
    MiniGameFrame::appreciation_Vocal(right);
    // Reached once per catch at the end of her sequence; the field ends with the praise for the
    // last copy, not with the tap on it.
    if (!right || caughtCount_ < targetTotal_)
        return;
    finishField();
}

void Phase3::finishField() {
    if (Phs3_View_Counter <= 2) {
        // Run on the layer rather than on the heroine, whose actions are stopped by other steps
        // and would take the change of scene with them.
        runAction(eng::seq({eng::delay(kNextFieldDelay),
                            eng::call([this] { replaceWithNextShowing<Phase3>(kNextFieldFade); })}));
        return;
    }
    // Touches stay off through the celebration: 0.5 s of pause and 4.4 s of burst and voice, until
    // the button starts to pulse.
    DisableTouch();
    runAction(eng::seq({eng::delay(0.5), eng::call([this] {
                            startCompletionBurst();
                            playEffect("Now Zuzu has all the letters.mp3");
                            heroine_->stopAllActions();
                            heroine_->clearTracks();
                            heroine_->setAnimation(0, "End", false);
                            // Marks her as busy for the length of the animation, so the idle timer
                            // does not replace it.
                            heroine_->runAction(eng::delay(animationLength("End")));
                        }),
                        eng::delay(4.4), eng::call([this] {
                            EnableTouch();
                            startLevelButtonPulse();
                        })}));
}

// ---- autoplay -------------------------------------------------------------------------------------

bool Phase3::autoplayPlay(Hands& hands) {
    if (caughtCount_ >= targetTotal_)
        // The next field comes by itself; the last one waits for its celebration, then the child leaves.
        return Phs3_View_Counter <= 2 || !levelButton()->getActionByTag(kScaleInOutEffectTag);
    // A tap now would be ignored, so the turn passes and true keeps the play going.
    if (tapLock_.isLocked())
        return true;
    if (hands.makesMistake()) {
        int wrong = -1;
        for (int j = 0; j < letterCount_ && wrong < 0; ++j)
            if (!isTargetCopy(j))
                wrong = j;
        // The first time in a game three wrong taps in a row, so that a target copy lights up; once a
        // game the child dawdles until the letter is named again; else one wrong tap.
        bool streak = hands.firstTimeThisGame("Phase3 three wrong");
        // The short circuit matters: while the streak is due, the dawdling is not asked for and so
        // is not used up.
        if (!streak && caughtCount_ > 0 && hands.firstTimeThisGame("Phase3 dawdles")) {
            hands.rest(IdleReminder::kDelayAfterTouch + kIdleReminderTick + 1);
            return true;
        }
        if (wrong >= 0) {
            for (int k = 0; k < (streak ? 3 : 1); ++k) {
                // Waits just past the lock of the previous wrong tap; otherwise the second and
                // third taps would be swallowed and no streak would build.
                if (k > 0)
                    hands.rest(kWrongTapLock + 0.1);
                hands.tapOn(letterSprite(wrong));
            }
            return true;
        }
    }
    // Collected first so that the pick is among all remaining copies, not always the lowest slot.
    // The list can be empty, and then nothing is tapped.
    std::vector<int> hanging;
    for (int j = 0; j < letterCount_; ++j)
        if (isCatchable(j))
            hanging.push_back(j);
    if (!hanging.empty())
        hands.tapOn(letterSprite(hanging[hands.pick(static_cast<int>(hanging.size()))]));
    return true;
}

} // namespace game
