/*
 * Runs the title screen: init builds the parts, the moving ones at their starting places, and
 * timers then start the music and titleEffect, which brings the parts in. Tags carry the state
 * between animation and input: a part tagged kBusyTag ignores taps until an action or call-back
 * tags it free. The switches flip the shared flags music and effects, and picture and volume
 * follow. A tap on Play ends the timers and touches and, through the button's bounce, leads to the
 * opening run. The heroine's idle moves are timed by her running actions, not by her tag.
 */
#include "game/screens/MainScreen.h"

#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/app/SkeletonCache.h"
#include "game/common/CustomActions.h"
#include "game/common/DriftingCloud.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/RandomDraws.h"
#include "game/common/SceneHelpers.h"
#include "game/common/Texts.h"
#include "game/platform/PrivacyPolicy.h"
#include "game/platform/demoClass.h"

#include "engine/app/Engine.h"
#include "engine/render/ParticleSystem.h"

#include <string>
#include <vector>

namespace game {

namespace {

constexpr float kParentsPressSeconds = 2.0f; // guided play
const char* const kParentsPressKey = "ParentsPress";

constexpr int kParticleLayerZ = 100;
// Any value other than kBusyTag would do: the touch checks here ask only whether a part is busy.
constexpr int kFreeTag = 1;
constexpr const char* kWaitForBoardKey = "WaitForBoard";
constexpr float kPartCheckSeconds = 0.25f;

eng::Director& director() {
    return eng::Engine::get().director();
}

eng::Audio& audio() {
    return eng::Engine::get().audio();
}

void playEffect(const std::string& file) {
    audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// The names are in playing order; createWindmill sets its sprite up with the first of them, so the
// loop begins on the picture already shown.
std::vector<std::string> windmillFrames() {
    std::vector<std::string> frames;
    for (int i = 1; i <= 5; ++i)
        frames.push_back("Pavan_Chaki_Anim" + std::to_string(i) + ".png");
    return frames;
}

// The factor counts from the design's scale, separately across and up: with POSX() at 2, a factor
// of 1.3 ends at 2.6. The back-out ease shoots a little past its target before it settles.
eng::Ptr<eng::ActionInterval> easeScaleTo(double seconds, float factor) {
    return eng::easeBackOut(eng::scaleTo(seconds, factor * POSX(), factor * POSY()));
}

eng::Ptr<eng::ScaleTo> scaleToFactor(double seconds, float factor) {
    return eng::scaleTo(seconds, factor * POSX(), factor * POSY());
}

// The title's pulse and its tap bounce: out to 1.3 × and back, eased.
eng::Ptr<eng::Sequence> titleBounce() {
    // Ending on 1.0 brings the part back to its resting scale, so repeated bounces do not add up.
    // One bounce lasts 0.3 + 0.3 = 0.6 s.
    return eng::seq({easeScaleTo(0.3, 1.3f), easeScaleTo(0.3, 1.0f)});
}

} // namespace

// ---- building -----------------------------------------------------------------------------------

bool MainScreen::init() {
    if (!initGameLayer("Lollyvale : MainScreen"))
        return false;

    createParticleLayer();
    // The builders below add their parts to this layer, so it has to exist before them. zoomOut
    // scales it as a whole; the particle layer and the privacy link hang on the screen itself and
    // keep out of the zoom.
    contentLayer_ = eng::Layer::create();
    addChild(contentLayer_);
    createBackground();
    startDriftingClouds(this, contentLayer_.get());
    createTree();
    createWindmill();
    createTitle();
    createPlayButton();
    createHeroine();
    createSwitches();
    scheduleTimeline();

    scheduleEnableKeyBack(2.0f);
    // The back key of the opening run leaves with all event delivery switched off; the title must
    // take taps again whichever way the child came here.
    Touch_Enable();

    zoomOut();
    squeezeForTallScreen();
    createPrivacyLink();
    return true;
}

void MainScreen::createParticleLayer() {
    particleLayer_ = ParticleSetup::create();
    addChild(particleLayer_, kParticleLayerZ);
}

void MainScreen::createBackground() {
    eng::Size win = director().getWinSize();
    createSprite(contentLayer_.get(), "Ms_Bg.png", win.width / 2, win.height / 2);

    eng::Ptr<eng::ParticleSystem> sky = eng::ParticleSystem::create("SkyParticle.plist");
    sky->setPosition(512, 868);
    contentLayer_->addChild(sky);
}

void MainScreen::createTree() {
    eng::Ptr<eng::Sprite> tree =
        createSprite(contentLayer_.get(), "Ms_Tree.png", design(780, 1040) + eng::Vec2(0, I5_Width), 1);
    // The tree swings about its upper right corner. The three turns make a 4 s cycle that ends at
    // 0 degrees, where the next one starts.
    tree->setAnchorPoint({1, 1});
    tree->runAction(
        eng::repeatForever(eng::seq({eng::rotateTo(1.0, -3), eng::rotateTo(2.0, 3), eng::rotateTo(1.0, 0)})));
}

void MainScreen::createWindmill() {
    eng::Ptr<eng::Sprite> windmill =
        createSprite(contentLayer_.get(), "Pavan_Chaki_Anim1.png", design(637, 459), 1);
    windmill->runAction(eng::repeatForever(eng::make<eng::Animate>(windmillFrames(), 0.1)));
}

void MainScreen::createTitle() {
    eng::Vec2 inset(0, static_cast<float>(I5_Width));
    titleParts_[0] =
        createSprite(contentLayer_.get(), "MS_Title_Part1.png", design(390, 760) + eng::Vec2(0, 1000), 3);
    // This part's tag speaks for the whole title: tapping and the idle pulse look at it alone,
    // though both move parts 1 to 3.
    titleParts_[0]->setTag(kBusyTag);
    titleParts_[1] = createSprite(contentLayer_.get(), "MS_Title_Part2.png", design(376, 645) + inset, 3);
    titleParts_[1]->setScale(0);
    titleParts_[2] = createSprite(contentLayer_.get(), "MS_Title_Part3.png", design(379, 641) + inset, 2);
    // Hidden, because unlike its neighbours it waits at three times its width rather than at scale
    // 0; titleEffect shows it just before it shrinks into place.
    titleParts_[2]->setVisible(false);
    titleParts_[2]->setScale(3, 1.5f);
    titleParts_[3] = createSprite(contentLayer_.get(), "MS_Title_Part4.png", design(391, 779) + inset, 1);
    titleParts_[3]->setScale(0);
}

void MainScreen::createPlayButton() {
    playButton_ = createSprite(contentLayer_.get(), "Ms_Play.png", design(411, 466), 5);
    playButton_->setScale(0);
    playButton_->setTag(kBusyTag);
}

void MainScreen::createHeroine() {
    heroine_ = createSkeleton("Popup.json", "Popup.atlas", 1);
    heroine_->setScale(POSX(), POSY());
    heroine_->setPosition(POSX() * 150 - 500, POSY() * -250 - I5_Width);
    // Busy until she has walked in: a tap that stopped her walk would leave her stranded at the edge.
    heroine_->setTag(kBusyTag);
    contentLayer_->addChild(heroine_, 5);
    heroine_->setAnimation(1, "Idle2_EB", true);
}

void MainScreen::createSwitches() {
    // The 500 taken off here is what titleEffect's moveBy gives back when the switches rise, so
    // the two numbers belong together.
    eng::Vec2 belowTheScreen(0, -static_cast<float>(I5_Width) - 500);
    soundSwitch_ =
        createSprite(contentLayer_.get(), music == 0 ? "Setting_SoundOff.png" : "Setting_SoundOn.png",
                     design(710, 310) + belowTheScreen);
    soundSwitch_->setScale(AverageScale());
    voiceSwitch_ =
        createSprite(contentLayer_.get(), effects == 0 ? "Setting_VocalOff.png" : "Setting_VocalOn.png",
                     design(710, 200) + belowTheScreen);
    voiceSwitch_->setScale(AverageScale());
}

void MainScreen::scheduleTimeline() {
    // These three fall due together at 1 s. The title's idle pulse is not among them: titleEffect
    // schedules it, so it cannot run before the entrance has begun.
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    scheduleOnce([this](float) { Entry_Sound(); }, 1.0f, "Entry_Sound");
    scheduleOnce([this](float) { titleEffect(); }, 1.0f, "titleEffect");
    schedule([this](float) { char_Random_Anim(); }, "char_Random_Anim", 1.0f, kRepeatForever, 0.1f);
}

void MainScreen::zoomOut() {
    // The zoom is over at 0.8 + 0.5 = 1.3 s, so its last 0.3 s overlap the start of titleEffect.
    contentLayer_->setScale(1.6f);
    contentLayer_->runAction(eng::seq({eng::delay(0.8), eng::scaleTo(0.5, 1.0f)}));
}

void MainScreen::createPrivacyLink() {
    eng::Size win = director().getWinSize();
    privacyLink_ = createLabelSystem(this, tr("Privacy Policy"), "Arial Rounded MT Bold", win.width - 10, -80,
                                     40, eng::Color3B::white(), 1);
    // Anchored at its lower right corner, a longer translation grows to the left and keeps its
    // right edge 10 from the window's side.
    privacyLink_->setAnchorPoint({1, 0});
    privacyLink_->enableBold();
    privacyLink_->setTextColor(eng::Color3B::white());
}

eng::Sprite* MainScreen::titlePart(int part) const {
    // Parts are counted from 1 here and from 0 in the array: part 4 is titleParts_[3], and 0 or 5
    // gives null.
    if (part < 1 || part > 4)
        return nullptr;
    return titleParts_[part - 1].get();
}

// ---- timeline -----------------------------------------------------------------------------------

void MainScreen::Start_Vocal() {
    // Clearing the flag makes this happen once: a later title screen asks for the popup only if
    // the flag has been set again.
    if (isLevelScreen) {
        demoClass::QORAPromotion_ShowHomeScreenPopup(true);
        isLevelScreen = false;
    }
    demoClass::QORAPromotion_ShowMoreButton();
}

void MainScreen::Entry_Sound() {
    // The music is started even when it is switched off, only at volume 0, so that tapSoundSwitch
    // has nothing to do but raise the volume.
    audio().playBackgroundMusic("level screen.mp3", true);
    if (music == 0)
        audio().setBackgroundMusicVolume(0);
}

void MainScreen::titleEffect() {
    float average = AverageScale();
    titleParts_[3]->runAction(eng::seq({easeScaleTo(0.5, 1.4f), easeScaleTo(0.5, 1.0f)}));

    // Frees its tag last, after 0.5 + 0.8 + 3 × 0.6 = 3.1 s. Parts 3 and 2 are in place by 1.7 s
    // and 2.1 s, so this one tag is enough to keep taps and pulses off all three until they have
    // landed.
    titleParts_[0]->runAction(eng::seq({
        eng::delay(0.5),
        eng::easeBackOut(eng::moveTo(0.8, design(390, 760) + eng::Vec2(0, I5_Width))),
        eng::repeat(eng::seq({eng::moveBy(0.3, design(0, -10)), eng::moveBy(0.3, design(0, 10))}), 3),
        CCTagChange::create(kFreeTag),
    }));

    titleParts_[2]->runAction(eng::seq({
        eng::delay(0.7),
        eng::make<eng::Show>(),
        easeScaleTo(0.6, 1.0f),
        scaleToFactor(0.2, 1.1f),
        scaleToFactor(0.2, 1.0f),
    }));

    titleParts_[1]->runAction(eng::seq({
        eng::delay(0.9),
        easeScaleTo(0.6, 1.1f),
        scaleToFactor(0.2, 1.0f),
        scaleToFactor(0.2, 1.1f),
        scaleToFactor(0.2, 1.0f),
    }));

    playButton_->runAction(eng::seq({
        eng::delay(1.8),
        eng::easeBackOut(eng::scaleTo(0.4, 1.1f * average)),
        eng::scaleTo(0.2, average),
        CCTagChange::create(kFreeTag),
        eng::make<eng::CallFunc>(std::function<void(eng::Node*)>([](eng::Node* button) {
            // The endless spin is started as an action of its own once the button has landed and
            // been freed at 2.4 s; from then on it turns once every 2.3 s.
            button->runAction(eng::repeatForever(eng::seq({eng::delay(2.0), eng::rotateBy(0.3, 360)})));
        })),
    }));

    for (eng::Sprite* button : {soundSwitch_.get(), voiceSwitch_.get()})
        button->runAction(eng::seq({eng::delay(2.2), eng::easeBackOut(eng::moveBy(0.5, design(0, 500)))}));

    heroine_->runAction(
        eng::seq({eng::easeBackOut(eng::moveBy(1.0, design(500, 0))), CCTagChange::create(kFreeTag)}));

    // A pulse due 3.0 s from here still finds part 1 busy, until 3.1 s, and is skipped; the next
    // one comes 3 s later.
    schedule([this](float) { titleIdleEffect(); }, "titleIdleEffect", 3.0f);
}

void MainScreen::titleIdleEffect() {
    // Also true for 2 s after a tap on the title, so a pulse does not fight with the bounces of
    // tapTitle over the same scale.
    if (titleParts_[0]->getTag() == kBusyTag)
        return;
    for (int i = 0; i < 3; ++i)
        titleParts_[i]->runAction(titleBounce());
}

void MainScreen::char_Random_Anim() {
    // Her running actions serve as the busy sign: the walk in, the delay of a fidget and the delay
    // after a tap each hold this timer off until they end.
    if (heroine_->getNumberOfRunningActions() != 0)
        return;
    heroine_->clearTracks();
    auto fidget = [this](const char* name) {
        heroine_->setAnimation(1, name, false);
        // The delay moves nothing; it only lasts as long as the fidget and the two idle animations
        // queued after it, so that the next tick does not cut them short.
        float busy = GetAnimationDuration(heroine_.get(), name) +
                     GetAnimationDuration(heroine_.get(), "Idle_EB") +
                     GetAnimationDuration(heroine_.get(), "Idle");
        heroine_->runAction(eng::delay(busy));
    };
    // A remainder of 3 plays no fidget and sets no delay: the idle pair is queued alone, and the
    // next tick, a second later, may draw again.
    switch (drawRandom() % 4) {
    case 0:
        fidget("Left");
        break;
    case 1:
        fidget("RIght");
        break;
    case 2:
        fidget("Random");
        break;
    default:
        break;
    }
    heroine_->addAnimation(1, "Idle_EB", false, 0);
    heroine_->addAnimation(1, "Idle", false, 0);
}

// ---- input --------------------------------------------------------------------------------------

bool MainScreen::isTouched(const eng::Node* node) const {
    // A null node or one without a parent counts as not touched. The tap checks rely on this by
    // asking here before they read a tag.
    const eng::Node* parent = node ? node->getParent() : nullptr;
    if (!parent)
        return false;
    // A bounding box is in its parent's space, and the parts have different parents, so the touch
    // goes through world space into that of the node's own parent. This holds while the content
    // layer is still zoomed.
    eng::Vec2 world = convertToWorldSpace(lastTouchPosition());
    return node->getBoundingBox().containsPoint(parent->convertToNodeSpace(world));
}

// Guided play: the switches and the privacy link are a parent's, and answer only to a press held for
// 2 s, so that a child does not mute the voices by accident. Lifting the finger earlier does nothing.
bool MainScreen::startParentsPress() {
    const auto held = [this](eng::Node* node) { return isTouched(node) && node->getTag() != kBusyTag; };
    if (isTouched(privacyLink_.get()))
        heldPress_ = [] { eng::Engine::get().openUrl(privacyPolicyAddress()); };
    else if (held(soundSwitch_.get()))
        heldPress_ = [this] { tapSoundSwitch(); };
    else if (held(voiceSwitch_.get()))
        heldPress_ = [this] { tapVoiceSwitch(); };
    else
        return false;
    // The action waits in heldPress_ while this timer runs; onTouchesEnded takes both away when
    // the finger lifts too soon.
    scheduleOnce(
        [this](float) {
            // Emptied before the action runs, so that lifting the finger afterwards finds nothing
            // left to cancel. The null is set by hand because a moved-from std::function may hold
            // anything.
            std::function<void()> press = std::move(heldPress_);
            heldPress_ = nullptr;
            if (press)
                press();
        },
        kParentsPressSeconds, kParentsPressKey);
    return true;
}

void MainScreen::onTouchesEnded(const eng::Touch& /*touch*/) {
    if (!heldPress_)
        return;
    heldPress_ = nullptr;
    // The timer has to go with the action. Left running after a lift at 1.5 s, it could fire at
    // 2.0 s for a new press begun at 1.6 s, held for only 0.4 s.
    unschedule(kParentsPressKey);
}

bool MainScreen::onTouchesBegan(const eng::Touch& /*touch*/) {
    // A press on anything else, or on a switch that is busy, falls through to the ordinary checks
    // below, which test the busy tag again.
    if (Guided_Play && startParentsPress())
        return true;
    if (isTouched(privacyLink_.get()))
        eng::Engine::get().openUrl(privacyPolicyAddress());

    // Where parts overlap, the first free one in this order takes the tap: title, Play, sound,
    // voice, heroine. A busy part lets the tap pass on to the next.
    if (isTouched(titleParts_[0].get()) && titleParts_[0]->getTag() != kBusyTag) {
        tapTitle();
        return true;
    }
    if (isTouched(playButton_.get()) && playButton_->getTag() != kBusyTag) {
        tapPlay();
        return true;
    }
    if (isTouched(soundSwitch_.get()) && soundSwitch_->getTag() != kBusyTag) {
        tapSoundSwitch();
        return true;
    }
    if (isTouched(voiceSwitch_.get()) && voiceSwitch_->getTag() != kBusyTag) {
        tapVoiceSwitch();
        return true;
    }
    if (isTouched(heroine_.get()) && heroine_->getTag() != kBusyTag) {
        tapHeroine();
        return true;
    }
    return true;
}

void MainScreen::tapTitle() {
    titleParts_[0]->setTag(kBusyTag);
    for (int i = 0; i < 3; ++i) {
        titleParts_[i]->stopAllActions();
        // Stopping a bounce halfway can leave any scale between 1.0 and 1.3 or beyond, so the
        // resting scale is put back first.
        titleParts_[i]->setScale(POSX(), POSY());
        titleParts_[i]->runAction(eng::repeat(titleBounce(), 2));
    }
    // Started after the loop, since stopAllActions would remove it. The two bounces take 1.2 s,
    // which leaves 0.8 s of rest before the title can be tapped again.
    titleParts_[0]->runAction(eng::seq({eng::delay(2.0), CCTagChange::create(kFreeTag)}));
}

void MainScreen::tapPlay() {
    demoClass::QORAPromotion_HideMoreButton();
    // Ends the idle pulse and the heroine's fidgets. It comes before the bounce because
    // openOpeningRun may set a timer of its own, which must survive.
    unscheduleAllCallbacks();
    stopAllActions();
    Touch_Disable();
    playEffect("play button.mp3");
    particleLayer_->ResetParticle(false, playButton_->getPosition(), 0);
    BounceButton(
        playButton_.get(), [this] { openOpeningRun(); }, nullptr);
}

// Where the pack comes in parts, the opening run and the board wait for theirs: the title stays, its
// touches off, looking again every quarter second (asking brings the part first). With the whole pack
// there the run opens at once.
void MainScreen::openOpeningRun() {
    if (!scenes::boardPartIn()) {
        // A one-shot timer that sets itself again while the part is not in; the return keeps the
        // scene change for the pass that finds it there.
        scheduleOnce([this](float) { openOpeningRun(); }, kPartCheckSeconds, kWaitForBoardKey);
        return;
    }
    director().replaceScene(scenes::openingRun(), eng::TransitionKind::RoundFade, 1.0);
}

void MainScreen::bounceSwitch(eng::Sprite* button) {
    BounceButton(button, [button] { button->setTag(kFreeTag); });
}

void MainScreen::tapSoundSwitch() {
    flipSwitch(soundSwitch_.get(), music, {"Setting_SoundOff.png", "Setting_SoundOn.png"},
               &eng::Audio::setBackgroundMusicVolume);
}

void MainScreen::tapVoiceSwitch() {
    flipSwitch(voiceSwitch_.get(), effects, {"Setting_VocalOff.png", "Setting_VocalOn.png"},
               &eng::Audio::setEffectsVolume);
}

void MainScreen::flipSwitch(eng::Sprite* button, int& flag, SwitchPictures pictures,
                            void (eng::Audio::*setVolume)(float)) {
    bounceSwitch(button);
    // The flag is the shared music or effects itself, taken by reference. 1 becomes 0 and any
    // other value becomes 1; picture and volume are then read from the new value, so the three
    // agree.
    flag = flag == 1 ? 0 : 1;
    button->setTexture(flag == 1 ? pictures.on : pictures.off);
    (audio().*setVolume)(flag == 1 ? 1.0f : 0.0f);
}

void MainScreen::tapHeroine() {
    heroine_->setTag(kBusyTag);
    // Also drops the delay of a fidget that is under way; the new delay below then holds
    // char_Random_Anim off until the tap animation is over.
    heroine_->stopAllActions();
    heroine_->clearTracks();
    const char* animation = "Tap_3";
    const char* voice = "tap_1.mp3";
    // An odd draw takes the second pair; animation and voice are changed together so that they
    // stay matched.
    if (drawRandom() % 2 == 1) {
        animation = "Tap_2";
        voice = "tap_2.mp3";
    }
    heroine_->setAnimation(1, animation, false);
    playEffect(voice);
    heroine_->runAction(eng::seq(
        {eng::delay(GetAnimationDuration(heroine_.get(), animation)), CCTagChange::create(kFreeTag)}));
}

void MainScreen::onKeyReleased(eng::KeyCode /*key*/) {
    demoClass::getInstance();
}

// ---- autoplay -------------------------------------------------------------------------------------

void MainScreen::autoplayMove(Hands& hands) {
    // The autoplay leaves the title as a child does, by tapping Play, and makes no move while the
    // button cannot be tapped.
    if (isTappable(playButton_.get()))
        hands.tapOn(playButton_.get());
}

} // namespace game
