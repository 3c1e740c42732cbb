#include "game/minigames/Phase6.h"

#include "game/app/GameState.h"
#include "game/common/CustomActions.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/RandomDraws.h"
#include "game/common/SceneHelpers.h"

#include "engine/render/ParticleSystem.h"

#include <string>

namespace game {

namespace {

struct Instruction {
    const char* voice;
    float seconds;
};

constexpr Instruction kInstructions[Phase6::kObjectCount] = {
    {"spot rectangle shape and light blue.mp3", 4.5f},
    {"spot the object hexagon shape and blue.mp3", 3.99f},
    {"find the object ovoid shape and green.mp3", 4.74f},
    {"find the object triangle shape and purple.mp3", 4.46f},
    {"spot oval shape and orange color.mp3", 4.7f},
    {"spot pentagon shape and dark blue.mp3", 3.99f},
    {"find round shape and having red colour.mp3", 4.64f},
    {"find the object square shape and pink.mp3", 4.2f},
};

struct DesignPoint {
    float x, y;
};

constexpr DesignPoint kStartPlaces[Phase6::kObjectCount] = {
    {250, 730}, {410, 734}, {570, 734}, {240, 550}, {400, 555}, {560, 550}, {300, 370}, {500, 370},
};
constexpr DesignPoint kHidingPlaces[Phase6::kObjectCount] = {
    {188, 930}, {621, 925}, {118, 560}, {502, 549}, {112, 338}, {670, 355}, {128, 85}, {657, 131},
};

const char* const kPraiseVoices[] = {
    "Great!! You have found it.mp3", "good job.mp3",        "perfect.mp3", "welldone.mp3",
    "Great!! Move ahead.mp3",        "you doing great.mp3", "great.mp3"};
const char* const kCorrectionVoices[] = {"incorrect.mp3",
                                         "no no.mp3",
                                         "Please tap on the correct thing.mp3",
                                         "oh you newed to try again.mp3",
                                         "thats wrong.mp3",
                                         "uh uyh not that one.mp3"};

constexpr float kFindSoundWait = 1.0f;
constexpr float kFindSoundSeconds = 0.94f;
constexpr float kFadeWait = 0.5f;
constexpr float kFadeSeconds = 1.0f;
constexpr float kSmallBurstDelay = 0.8f;
constexpr float kCompletionWait = 1.5f;
constexpr float kPulseWait = 3.4f;
constexpr float kCloudEvery = 6.0f;
const char* const kSpeakVocalKey = "speak_Vocal";

// A uniform real in [lo, hi).
double between(double lo, double hi) {
    return lo + (hi - lo) * (drawRandom() / 4294967296.0);
}

// For ever: rotate by −degrees over a short while, +2·degrees over a long one, −degrees over a short
// one; each of the three lengths drawn once from its range.
void sway(eng::Node* node, float degrees, double shortFrom, double shortTo, double longFrom, double longTo) {
    double first = between(shortFrom, shortTo);
    double second = between(longFrom, longTo);
    double third = between(shortFrom, shortTo);
    node->runAction(
        eng::repeatForever(eng::seq({eng::rotateBy(first, -degrees), eng::rotateBy(second, 2 * degrees),
                                     eng::rotateBy(third, -degrees)})));
}

void swayPlant(eng::Node* node, float degrees) {
    sway(node, degrees, 0.8, 1.0, 1.4, 1.6);
}

eng::Ptr<eng::Sprite> createPlant(eng::Node* parent, const char* file, float x, float y, int z) {
    return createSprite(parent, file, design(x, y), z);
}

eng::Ptr<eng::Sprite> createStanding(eng::Node* parent, const char* file, float x, float y, int z) {
    eng::Ptr<eng::Sprite> sprite = createSprite(parent, file, design(x, y), z);
    sprite->setAnchorPoint({0.5f, 0});
    return sprite;
}

void scaleBy(eng::Node* node, float factor) {
    node->setScale(node->getScaleX() * factor, node->getScaleY() * factor);
}

} // namespace

// A new popup every time the garden opens; touches are taken at once.
const MiniGameDef Phase6::kDef =
    MiniGameDef{"Phase6", MiniGame::Phase6}.withTaskPopup(TaskPopupOn::EveryShowing);

const char* Phase6::instructionVoice(int object) {
    return kInstructions[object - 1].voice;
}

float Phase6::instructionSeconds(int object) {
    return kInstructions[object - 1].seconds;
}

eng::Vec2 Phase6::startPlace(int n) {
    return design(kStartPlaces[n - 1].x, kStartPlaces[n - 1].y);
}

eng::Vec2 Phase6::hidingPlace(int n) {
    return design(kHidingPlaces[n - 1].x, kHidingPlaces[n - 1].y);
}

const char* Phase6::praiseVoice(uint32_t r) {
    return kPraiseVoices[r % 7];
}

const char* Phase6::correctionVoice(uint32_t r) {
    return kCorrectionVoices[r % 6];
}

// ---- building -----------------------------------------------------------------------------------

void Phase6::buildContent() {
    // The ask order is drawn first, before the garden's own random numbers.
    for (int k = 0; k < kObjectCount; ++k)
        askOrder_[k] = k + 1;
    shuffleFromLastIndex(askOrder_);

    createGarden();
    generateCloud();
    schedule([this](float) { generateCloud(); }, "GenerateCloudAnimation", kCloudEvery);
    createObjects();
}

void Phase6::createGarden() {
    background_ = createSprite(this, "Phs6_BG.png", design(384, 512), 0);

    eng::Ptr<eng::ParticleSystem> sky = eng::ParticleSystem::create("SkyParticle.plist");
    if (sky) {
        sky->setPosition(design(384, 1300));
        sky->setScale(AverageScale());
        addChild(sky, 0);
    }

    // Bushes in front, and two small ones far away; all sway.
    for (DesignPoint p : {DesignPoint{40, 543}, DesignPoint{719, 318}})
        swayPlant(createPlant(this, "Phs6_Object1.png", p.x, p.y, 5).get(), 2);
    for (DesignPoint p : {DesignPoint{644, 618}, DesignPoint{267, 645}}) {
        eng::Ptr<eng::Sprite> far = createPlant(this, "Phs6_Object1.png", p.x, p.y, 0);
        scaleBy(far.get(), 0.3f);
        swayPlant(far.get(), 2);
    }
    for (DesignPoint p : {DesignPoint{508, 430}, DesignPoint{528, 13}, DesignPoint{136, 223}})
        swayPlant(createStanding(this, "Phs6_Object4.png", p.x, p.y, 5).get(), 2);
    for (DesignPoint p : {DesignPoint{0, 10}, DesignPoint{64, -20}, DesignPoint{124, -20},
                          DesignPoint{207, -20}, DesignPoint{267, -25}})
        swayPlant(createStanding(this, "Phs6_Object5.png", p.x, p.y, 6).get(), 3);

    // Still bushes: three small far ones, two large in front, and one more.
    for (DesignPoint p : {DesignPoint{158, 738}, DesignPoint{375, 640}, DesignPoint{700, 549}}) {
        int z = p.x == 375 ? 1 : 0;
        scaleBy(createPlant(this, "Phs6_Object6.png", p.x, p.y, z).get(), 0.3f);
    }
    createPlant(this, "Phs6_Object6.png", 54, 279, 4);
    createPlant(this, "Phs6_Object6.png", 601, 74, 4)->setFlippedX(true);
    createPlant(this, "Phs6_Object7.png", 486, 497, 4);

    // Trees: a small swaying one far away, a middle one facing the other way, a large one.
    eng::Ptr<eng::Sprite> farTree = createStanding(this, "Phs6_Tree.png", 355, 625, 1);
    scaleBy(farTree.get(), 0.3f);
    sway(farTree.get(), 1, 1.5, 2.0, 2.5, 3.0);
    eng::Ptr<eng::Sprite> middleTree = createStanding(this, "Phs6_Tree.png", 126, 514, 1);
    scaleBy(middleTree.get(), 0.75f);
    middleTree->setFlippedX(true);
    createStanding(this, "Phs6_Tree.png", 744, 292, 1);
}

void Phase6::createObjects() {
    for (int k = 1; k <= kObjectCount; ++k) {
        eng::Ptr<eng::Sprite> shape =
            createSprite(this, "Phs6_Candy" + std::to_string(k) + ".png", startPlace(k), kGatheredZ);
        shape->runAction(
            eng::seq({eng::delay(kGatherSeconds), eng::moveTo(kFlightSeconds, hidingPlace(askOrder_[k - 1])),
                      CCZorderLocal::create(kHiddenZ)}));
        objects_[k - 1] = shape;
    }
}

// A cloud enters at the right, high over the garden, and drifts out to the left.
void Phase6::generateCloud() {
    double height = between(0, 1);
    double size = between(0, 1);
    eng::Ptr<eng::Sprite> cloud = eng::Sprite::create("MainScreen_cloud.png");
    if (!cloud)
        return;
    cloud->setPosition(1200, static_cast<float>(900 + 200 * height));
    cloud->setScale(static_cast<float>(0.6 + 0.4 * size));
    addChild(cloud);
    cloud->runAction(eng::seq({eng::moveBy(15.0, {-1300, 0}), eng::make<eng::RemoveSelf>()}));
}

// ---- the voices -----------------------------------------------------------------------------------

void Phase6::onTaskPopupClosed() {
    speak_Vocal();
    pointAtAskedObject();
    if (Guided_Play)
        startIdleReminder(IdleReminder::kDelayAfterTouch);
}

// The popup can be skipped while the objects still fly: the hand points where the asked one comes to
// rest, which is where it lies once it has landed.
void Phase6::pointAtAskedObject() {
    int asked = askedObject();
    if (asked && hintLayer())
        hintLayer()->BlinkHint(hidingPlace(askOrder_[asked - 1]) + eng::Vec2(40 * POSX(), -10 * POSY()),
                               HintAnimation::kHintForever);
}

void Phase6::speak_Vocal() {
    int asked = askedObject();
    if (!asked)
        return;
    background_->runAction(CCSoundAction::create(instructionVoice(asked), instructionSeconds(asked), 0));
    if (Guided_Play && step_ > 0)
        pointAtAskedObject();
}

void Phase6::replayTaskVoice() {
    int asked = askedObject();
    if (!asked)
        return;
    if (replayEffectId_)
        stopEffect(replayEffectId_);
    replayEffectId_ = playEffect(instructionVoice(asked));
    pointAtAskedObject();
}

void Phase6::appreciation_Vocal(bool right) {
    uint32_t r = drawRandom();
    if (right) {
        playEffect(praiseVoice(r));
        return;
    }
    if (correctionEffectId_)
        stopEffect(correctionEffectId_);
    correctionEffectId_ = playEffect(correctionVoice(r));
}

// ---- the search -----------------------------------------------------------------------------------

int Phase6::objectAt(eng::Vec2 point) const {
    for (int k = 1; k <= kObjectCount; ++k)
        if (object(k)->getBoundingBox().containsPoint(point))
            return k;
    return 0;
}

void Phase6::touchBegan(const eng::Touch& /*touch*/) {
    // The instruction, the wrong-tap lock and the find sound all run on the background.
    if (background_->getNumberOfRunningActions() > 0)
        return;
    // Once all are found nothing is asked: the objects take no more taps.
    if (!askedObject())
        return;
    int k = objectAt(lastTouchPosition());
    if (!k)
        return;
    if (object(k)->getOpacity() == 255 && k == askedObject())
        find(k);
    else
        wrongTap(k);
}

void Phase6::find(int k) {
    if (hintLayer())
        hintLayer()->HideHint();
    wrongTapCount_ = 0;
    ++foundCount_;
    if (replayEffectId_)
        stopEffect(replayEffectId_);
    replayEffectId_ = 0;
    playEffect("right object tap.mp3");
    background_->runAction(eng::seq(
        {eng::delay(kFindSoundWait), CCSoundAction::create("object find.mp3", kFindSoundSeconds, 0)}));
    appreciation_Vocal(true);

    eng::Sprite* found = object(k);
    found->runAction(eng::seq({eng::delay(kFadeWait), eng::fadeTo(kFadeSeconds, 0)}));
    startSmallBurst(found->getPosition(), kSmallBurstDelay);

    if (foundCount_ >= kObjectCount)
        completeSearch();
    ++step_;
    // A second find just before the next instruction (the find sound is over 0.06 s before it)
    // asks the one after once, 2.0 s after that find, not twice over itself.
    unschedule(kSpeakVocalKey);
    scheduleOnce([this](float) { speak_Vocal(); }, kNextInstructionSeconds, kSpeakVocalKey);
}

void Phase6::completeSearch() {
    Touch_Disable();
    runAction(eng::seq({eng::delay(kCompletionWait), eng::call([this] {
                            startCompletionBurst();
                            playEffect("Great, we have all the things.mp3");
                        }),
                        eng::delay(kPulseWait), eng::call([this] {
                            Touch_Enable();
                            startLevelButtonPulse();
                        })}));
}

void Phase6::wrongTap(int k) {
    playEffect("wrong object tap.mp3");
    object(k)->runAction(
        eng::seq({eng::rotateBy(0.1, -10), eng::rotateBy(0.2, 20), eng::rotateBy(0.1, -10)}));
    background_->runAction(eng::delay(kWrongTapLockSeconds));

    ++wrongTapCount_;
    if (replayEffectId_)
        stopEffect(replayEffectId_);
    replayEffectId_ = 0;
    if (wrongTapCount_ % kReplayEveryWrongTaps != 0)
        appreciation_Vocal(false);
    else
        replayEffectId_ = playEffect(instructionVoice(askedObject()));
}

// ---- autoplay -------------------------------------------------------------------------------------

bool Phase6::autoplayPlay(Hands& hands) {
    int asked = askedObject();
    if (!asked)
        return false;
    if (background_->getNumberOfRunningActions() > 0 || isInstructionDue())
        return true; // a child waits to hear what is asked
    // Now and then a child taps the wrong thing; once a game it keeps at it until the voice names
    // the object again.
    if (autoplayWrongTapsLeft_ == 0 && hands.makesMistake())
        autoplayWrongTapsLeft_ = hands.firstTimeThisGame("Phase6: wrong until the voice asks again")
                                     ? kReplayEveryWrongTaps - wrongTapCount_ % kReplayEveryWrongTaps
                                     : 1;
    if (autoplayWrongTapsLeft_ > 0) {
        --autoplayWrongTapsLeft_;
        int other = 1 + hands.pick(kObjectCount - 1);
        if (other >= asked)
            ++other;
        hands.tapOn(object(other));
        return true;
    }
    hands.tapOn(object(asked));
    return true;
}

} // namespace game
