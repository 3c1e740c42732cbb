/*
 * Plays a short timed scene: two skeletons run in, idle, and run off to the board unless the
 * player leaves first. Progress lives in the actions running on the nodes. The idle poll takes a
 * skeleton without actions as free, while delays on background1_ and heroine_ lead to the
 * question, the run-off and the scene change. Leaving therefore has to stop those actions before
 * it asks for the title.
 */
#include "game/minigames/Phase1.h"

#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/app/SkeletonCache.h"
#include "game/common/CustomActions.h"
#include "game/common/DriftingCloud.h"
#include "game/common/Layout.h"
#include "game/common/RandomDraws.h"
#include "game/common/SceneHelpers.h"
#include "game/platform/demoClass.h"

#include "engine/app/Engine.h"
#include "engine/render/ParticleSystem.h"

#include <string>
#include <vector>

namespace game {

namespace {

// Serves both as the offset to the left at the start and as the length of a run. With POSX() at 1
// the heroine starts at 325 - 800 = -475 and stops at 325.
constexpr float kRunDistance = 800;
constexpr double kRunSeconds = 2.0;
constexpr uint8_t kShadowOpacity = 200;

eng::Director& director() {
    return eng::Engine::get().director();
}

eng::Ptr<eng::MoveBy> runToTheRight() {
    return eng::moveBy(kRunSeconds, {kRunDistance * POSX(), 0});
}

// Sets the anchor to the bottom centre, so position marks where the foot of the picture stands.
eng::Ptr<eng::Sprite> createStandingSprite(eng::Node* parent, const char* file, eng::Vec2 position, int z) {
    eng::Ptr<eng::Sprite> sprite = createSprite(parent, file, position, z);
    sprite->setAnchorPoint({0.5f, 0});
    return sprite;
}

std::vector<std::string> doorFrames() {
    std::vector<std::string> frames;
    for (int i = 1; i <= 5; ++i)
        frames.push_back("Phs1_Door_Anim" + std::to_string(i) + ".png");
    return frames;
}

void backToTheTitle() {
    director().replaceScene(scenes::title(), eng::TransitionKind::RoundFade, 1.0);
}

} // namespace

// ---- building -----------------------------------------------------------------------------------

bool Phase1::init() {
    if (!initGameLayer("Lollyvale : Phase1"))
        return false;

    // The skeletons must exist before runIn() and the shadows, which are attached to them.
    createScenery();
    createCharacters();
    runIn();
    createShadowsAndHomeButton();

    // runIn() has already put an action on both skeletons, so the first polls find them busy and
    // leave the running animation alone.
    schedule([this](float) { char_Random_Anim(); }, "char_Random_Anim", 0.1f);
    background1_->runAction(eng::seq({eng::delay(4.0), eng::call([this] { speakVocal(); })}));

    scheduleEnableKeyBack(2.0f);
    // The title's Play switches all event delivery off; without this the home button and the back
    // key would never answer here.
    Touch_Enable();
    squeezeForTallScreen();
    return true;
}

void Phase1::createScenery() {
    background1_ = createSprite(this, "Phs1_Bg1.png", design(384, 512), 0);
    createSprite(this, "Phs1_Bg2.png", design(384, 512), 0);

    eng::Ptr<eng::ParticleSystem> sky = eng::ParticleSystem::create("SkyParticle.plist");
    sky->setPosition(512, 1068);
    addChild(sky, 0);
    startDriftingClouds(this, this);

    createSprite(this, "Phs1_Objetc3.png", design(556, 602), 3);
    createSprite(this, "Phs1_Objetc1.png", design(325, 627), 0);
    createSprite(this, "Phs1_Objetc2.png", design(39, 500), 3);
    createStandingSprite(this, "Phs1_Tree2.png", design(715, 480), 2);
    createStandingSprite(this, "Phs1_Tree3.png", design(584, 428), 2);
    createStandingSprite(this, "Phs1_Tree.png", design(533, 335), 2);
    door_ = createSprite(this, "Phs1_Door_Anim1.png", design(669, 503), 3);
}

void Phase1::createCharacters() {
    heroine_ = createSkeleton("Popup.json", "Popup.atlas", 1);
    heroine_->setScale(0.45f * POSX(), 0.45f * POSY());
    heroine_->setPosition(325 * POSX() - kRunDistance, 280 * POSY());
    addChild(heroine_, 4);

    cat_ = createSkeleton("Cat.json", "Cat.atlas", 1);
    cat_->setScale(-0.5f * POSX(), 0.5f * POSY()); // mirrored: the cat's pictures face left
    cat_->setPosition(375 * POSX() - kRunDistance, 150 * POSY());
    addChild(cat_, 4);
}

void Phase1::runIn() {
    // The loop has no end of its own: it plays until idleHeroine() clears the track, at the first
    // poll after the run is over.
    heroine_->setAnimation(1, "Side_Run", true);
    heroine_->runAction(eng::seq({eng::delay(0.5), runToTheRight()}));

    cat_->setAnimation(1, "Run_EB", true);
    cat_->runAction(
        eng::seq({eng::delay(0.5),
                  eng::spawn({CCSoundAction::create("character run.mp3", 2.08f, 0), runToTheRight()})}));
}

void Phase1::createShadowsAndHomeButton() {
    eng::Ptr<eng::Sprite> heroineShadow = createSprite(heroine_.get(), "General_Shadow.png", {0, 40}, -1);
    heroineShadow->setOpacity(kShadowOpacity);
    eng::Ptr<eng::Sprite> catShadow = createSprite(cat_.get(), "General_Shadow.png", {0, 20}, -1);
    catShadow->setOpacity(kShadowOpacity);

    homeButton_ = createSprite(this, "Setting_Home.png", design(70, 930) + eng::Vec2(0, I5_Width), 0);
}

// ---- idling -------------------------------------------------------------------------------------

void Phase1::char_Random_Anim() {
    if (heroine_->getNumberOfRunningActions() == 0)
        idleHeroine();
    if (cat_->getNumberOfRunningActions() == 0)
        idleCat();
}

// The delay only keeps the action count above zero for the summed length of the three queued
// animations, so that the poll does not restart them halfway. Lengths of 1, 2 and 3 s would give a
// wait of 6 s. An animation added to the queue must be added to the sum too.
void Phase1::idleHeroine() {
    heroine_->clearTracks();
    heroine_->setAnimation(1, "Idle2_To_Left", false);
    heroine_->addAnimation(1, "Left_Idle_EB", false, 0);
    heroine_->addAnimation(1, "Left_Idle", false, 0);
    float busy = GetAnimationDuration(heroine_.get(), "Idle2_To_Left") +
                 GetAnimationDuration(heroine_.get(), "Left_Idle_EB") +
                 GetAnimationDuration(heroine_.get(), "Left_Idle");
    heroine_->runAction(eng::delay(busy));
}

void Phase1::idleCat() {
    cat_->clearTracks();
    // The lowest bit of the draw decides: 7 gives Idle_Happy_EB, 8 gives Happy.
    const char* animation = (drawRandom() & 1) == 1 ? "Idle_Happy_EB" : "Happy";
    cat_->setAnimation(1, animation, false);
    float busy = GetAnimationDuration(cat_.get(), animation) + GetAnimationDuration(cat_.get(), "Idle") +
                 GetAnimationDuration(cat_.get(), "Idle_EB");
    cat_->runAction(eng::delay(busy));
    cat_->addAnimation(1, "Idle", false, 0);
    cat_->addAnimation(1, "Idle_EB", false, 0);
}

// ---- the question and the run-off ---------------------------------------------------------------

void Phase1::speakVocal() {
    cat_->clearTracks();
    // Without its idle wait the cat counts as free, so the next poll gives it a fresh idle while
    // the heroine speaks.
    cat_->stopAllActions();

    background1_->runAction(
        eng::seq({eng::delay(0.5), CCSoundAction::create("Are you ready for the fun.mp3", 3.96f, 0)}));

    heroine_->clearTracks();
    heroine_->setAnimation(1, "Left_To_Right_Lipsing", false);
    heroine_->addAnimation(1, "Side_Run_Happy", true, 0);
    // This length times both the run and the door: at 2.0 s the door starts to open after 1.0 s,
    // and its five frames take 0.5 s.
    float lipSync = GetAnimationDuration(heroine_.get(), "Left_To_Right_Lipsing");
    heroine_->runAction(eng::seq({
        eng::delay(lipSync),
        eng::call([this] { runOff(); }),
        runToTheRight(),
        eng::call([] {
            Touch_Disable();
            director().replaceScene([] { return scenes::board(); }, eng::TransitionKind::Fade, 0.1);
        }),
    }));

    // The door opens a second before she turns to run, and stays open.
    door_->runAction(eng::seq({eng::delay(lipSync - 1.0), eng::make<eng::Animate>(doorFrames(), 0.1)}));
}

// Moves the cat alone; the heroine's own sequence goes on with her run right after this call, so
// both leave together.
void Phase1::runOff() {
    eng::Engine::get().audio().playEffect("character run.mp3", false, 1.0f, 0.0f, 1.0f);
    cat_->clearTracks();
    cat_->addAnimation(1, "Run_EB", true, 0);
    cat_->runAction(runToTheRight());
}

// ---- leaving ------------------------------------------------------------------------------------

void Phase1::stopTheRun() {
    // The actions on background1_ hold the pending speakVocal() call and the delayed voice, and
    // the heroine's sequence ends in the change to the board. Any of them left running could still
    // fire while the title fades in.
    stopAllActions();
    unscheduleAllCallbacks();
    background1_->stopAllActions();
    heroine_->stopAllActions();
    cat_->stopAllActions();
    eng::Engine::get().audio().stopAllEffects();
    demoClass::QORAPromotion_HideMoreButton();
}

bool Phase1::onTouchesBegan(const eng::Touch& /*touch*/) {
    // The busy tag keeps a second tap from starting another return.
    if (!homeButton_->getBoundingBox().containsPoint(lastTouchPosition()) ||
        homeButton_->getTag() == kBusyTag)
        return true;
    stopTheRun();
    BounceButton(homeButton_.get(), backToTheTitle);
    return true;
}

// Does not look at which key it was. There is no button bounce to wait for, so the title is
// requested at once.
void Phase1::onKeyReleased(eng::KeyCode /*key*/) {
    stopTheRun();
    Touch_Disable();
    backToTheTitle();
}

} // namespace game
