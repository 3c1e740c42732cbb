/*
 * Presents the board game: it draws path, tokens and dice from the global game state, turns taps
 * into calls on the board rules, and animates what they return. A turn runs as a chain of actions:
 * small die, die overlay, dice_Effect, a tap on the blinking tile, char1_Move until arrival, then
 * the cat's roll and char2_Move, or a station's mini-game. The rules change the globals before the
 * animation shows it, so a rebuilt board can go on from them. Running actions and the busy tag
 * double as locks: background_ carries the timed prompts and holds back most taps while it runs.
 */
#include "game/board/LevelScreen.h"

#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/app/SkeletonCache.h"
#include "game/board/BoardRules.h"
#include "game/board/LevelScreenLayout.h"
#include "game/common/CustomActions.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/PraiseVoices.h"
#include "game/common/RandomDraws.h"
#include "game/common/SceneHelpers.h"
#include "game/effects/HintAnimation.h"
#include "game/effects/ParticleSetup.h"
#include "game/platform/demoClass.h"

#include "engine/app/Engine.h"

#include <cstdio>
#include <string>
#include <vector>

namespace game {

namespace {

const char* const kRandomAnimKey = "char_Random_Anim";
const char* const kFullAdKey = "showFullAd";

const char* const kHeroinesTurnVoice = "Its zuzus turn, Tap on the dice.mp3";
const char* const kCatsTurnVoice = "Its Lunas turn.mp3";
const char* const kIdleReminderVoice = "Its my  turn.mp3";
const char* const kTapTheTileVoice = "Tap the shining number.mp3"; // guided play
constexpr int kGuidedTileZ = 10;                                   // guided play: above the tokens
const char* const kPraiseAnimations[] = {"Amazing", "Fantastic", "Nice_One"};
const char* const kIdleAnimations[] = {"Left", "RIght", "Random"};

// Hints and particles lie above the die overlay, which in turn covers the character, the home
// button and the small die.
constexpr int kLayerZ = 10000;
constexpr int kDieOverlayZ = 1000;
constexpr int kFrontZ = 5;
constexpr int kCharacterZ = 100;
constexpr int kHeroineWalkingZ = 5;
constexpr int kCatBehindZ = 4;
// Longer than the slide-in of startShowing on a new game (1.0 + 0.5 s), after which Start_Vocal's
// sequence on background_ takes over holding back the board taps.
constexpr double kTouchLockSeconds = 1.6;
constexpr double kStepSeconds = 0.4;
constexpr double kStationPartLookSeconds = 0.25; // how often a waiting board looks for a station's part
constexpr double kDieFrameSeconds = 0.01;
constexpr float kOverlayOpenScale = 0.5f;

// Added to y near the top edge and taken from y near the bottom edge, so that both move outwards
// on a tall screen.
float inset() {
    return static_cast<float>(I5_Width);
}

void playEffect(const std::string& file) {
    eng::Engine::get().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// The format must hold exactly one integer placeholder; a result over 63 characters is cut off.
std::string formatName(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// One whole turn of the die, then on from frame 1 to the frame where the face shows. A roll of 3
// ends on frame 24·2 + 1 = 49, so 49 frames follow the full turn.
std::vector<std::string> dieFrames(int endFrame) {
    std::vector<std::string> frames;
    for (int frame = 1; frame <= LevelScreen::kDieFrames; ++frame)
        frames.push_back(formatName("Ls_Dice_Anim%d.png", frame));
    for (int frame = 1; frame <= endFrame; ++frame)
        frames.push_back(formatName("Ls_Dice_Anim%d.png", frame));
    return frames;
}

// Two hops of 50 design units within one second; the zero displacement brings the token down where
// it started.
eng::Ptr<eng::FiniteTimeAction> jumpOnThePlace() {
    return eng::make<eng::JumpBy>(1.0, eng::Vec2{0, 0}, 50 * POSY(), 2);
}

// The bounding box is in the parent's coordinates, so the touch is converted to the parent's space
// and not to the node's own. A node without a parent is never hit.
bool touchHits(const eng::Node* node, const eng::Touch& touch) {
    const eng::Node* parent = node->getParent();
    return parent && node->getBoundingBox().containsPoint(parent->convertTouchToNodeSpace(touch));
}

bool isHeroinesTurn() {
    return Which_Char_Turn == kHeroinesTurn;
}

// A walk that the board was left in the middle of: the figure had its roll, and (for the heroine) the
// child had already sent her on her way.
bool heroineWalkInterrupted() {
    // The tile flag tells a walk under way from a roll still waiting for its tap. With target 13
    // and reached 9, she walks on only if tile 13 was tapped; otherwise the board prompts for the
    // turn as usual.
    const int target = Char1_Dice_Counter[kWalkTarget];
    return isHeroinesTurn() && Char1_Dice_Counter[kWalkReached] < target && Ls_Nunmber_Done[target];
}

// The cat needs no tap, so a target ahead of the reached tile is enough to know that its walk was
// cut short.
bool catWalkInterrupted() {
    return isCatsTurn() && Char2_Dice_Counter[kWalkReached] < Char2_Dice_Counter[kWalkTarget];
}

} // namespace

eng::Ptr<eng::Scene> LevelScreen::createScene() {
    return GameLayer::createScene<LevelScreen>();
}

bool LevelScreen::init() {
    if (!initGameLayer("LevelScreen : LevelScreen"))
        return false;
    demoClass::QORAPromotion_ShowHomeScreenPopup(false);
    demoClass::QORAPromotion_HideMoreButton();
    isLevelScreen = true;
    stationFlag_ = false;
    // Must come before anything is drawn: the small die, the tiles, the tokens and startShowing
    // all read the counters that this may reset.
    finishLeftGame();

    // The order matters: boardLayer_ is the parent of the pictures that follow, and startShowing
    // already uses the small die, the tiles, the tokens and the character.
    createLayers();
    createBoardPictures();
    createSmallDie();
    createTiles();
    createTokens();
    createDieOverlay();
    createHeroineCharacter();
    startShowing();
    createHomeButton();

    DisableKeyBack();
    scheduleEnableKeyBack(1.0f);
    Touch_Enable();
    squeezeForTallScreen();

    // Brings back the More button that was hidden at the start of init.
    scheduleOnce([this](float) { showFullAd(); }, 0.9f, kFullAdKey);
    // Runs once a second after a first wait of 0.1 s; most of the pacing comes from
    // char_Random_Anim itself, which does nothing while the character has an action running.
    schedule([this](float) { char_Random_Anim(); }, kRandomAnimKey, 1.0f, eng::Node::kRepeatForever, 0.1f);
    return true;
}

// A heroine who reached tile 100 on a board that was left before the last mini-game opened would
// otherwise stand there for ever: her rolls are 0 and tile 100 is already tapped. She has finished the
// game, so this board starts the next one.
void LevelScreen::finishLeftGame() {
    if (Char1_Dice_Counter[kWalkReached] >= kLastTile)
        resetBoard();
}

void LevelScreen::createLayers() {
    hintLayer_ = HintAnimation::create();
    hintLayer_->setHandAngle(-45);
    addChild(hintLayer_, kLayerZ);
    particleLayer_ = ParticleSetup::create();
    addChild(particleLayer_, kLayerZ);
    boardLayer_ = eng::Layer::create();
    addChild(boardLayer_, 0);
}

void LevelScreen::createBoardPictures() {
    background_ = createSprite(boardLayer_.get(), "LS_Bg.png", design(384, 512));
    path_ = createSprite(boardLayer_.get(), "LS_Char_Path.png", design(390, 482));

    // This candy picture doubles as a timer: onTouchesBegan refuses touches, and autoplay waits,
    // for as long as its delay runs.
    touchLock_ = createSprite(boardLayer_.get(), "Ls_Candy_1.png", design(168, 209));
    touchLock_->setAnchorPoint({0.5f, 0});
    touchLock_->runAction(eng::delay(kTouchLockSeconds));

    createSprite(boardLayer_.get(), formatName("LS_Object%d.png", 1), design(667, 654), 1);
    createSprite(boardLayer_.get(), formatName("LS_Object%d.png", 2), design(386, 74) - eng::Vec2{0, inset()},
                 1);
    createSprite(boardLayer_.get(), formatName("LS_Object%d.png", 3), design(518, 156), 1);
}

void LevelScreen::createSmallDie() {
    diePlate_ = createSprite(this, "Ls_Dise_Plate.png", design(84, 78) - eng::Vec2{0, inset()}, kFrontZ);
    smallDie_ = createSprite(this, "Ls_Small_Numbers1.png", design(84, 80) - eng::Vec2{0, inset()}, kFrontZ);
    smallDie_->setScale(0.35f * POSX(), 0.35f * POSY());
    // The last face is shown only if the figure whose turn it is has rolled in this game.
    // resetBoard keeps the die picture number but clears the targets, so a new game starts with
    // face 1 again.
    const bool heroineHasRolled = isHeroinesTurn() && Char1_Dice_Counter[kWalkTarget] >= 1;
    const bool catHasRolled = isCatsTurn() && Char2_Dice_Counter[kWalkTarget] >= 1;
    if (heroineHasRolled || catHasRolled)
        smallDie_->setTexture(formatName("Ls_Small_Numbers%d.png", Ls_Small_Dice_Number));
}

void LevelScreen::createTiles() {
    // Indexed by tile number, so slot 0 stays unused. These positions also serve the tokens'
    // places and every step of a walk, which is why the tiles are made before the tokens.
    for (int tile = 1; tile <= kTileCount; ++tile) {
        const eng::Vec2 at = tileDesignPosition(tile);
        tilePositions_[tile] = design(at.x, at.y);
    }
    for (int tile = 1; tile <= kTileCount; ++tile) {
        tileNumbers_[tile] =
            createSprite(boardLayer_.get(), formatName("Ls_Path_Number%d.png", tile), tilePositions_[tile]);
        // A tile tapped earlier in this game gets its lock back, so tapTile and isTileToTap pass
        // it over on the rebuilt board.
        if (Ls_Nunmber_Done[tile])
            tileNumbers_[tile]->setTag(kBusyTag);
    }
}

void LevelScreen::createTokens() {
    // A figure stands on its target; one whose walk was cut short by leaving the board stands where it
    // had got to, so that its walk goes on from there.
    auto placeOnBoard = [this](eng::Sprite* token, const int* walkRecord) {
        // Target 0 leaves the token at its start place, and so does a target with nothing reached
        // yet: with target 4 and reached 0 the walk still begins with the step onto tile 1. With
        // target 9 and reached 6 the token stands on tile 6.
        const int target = walkRecord[kWalkTarget];
        const int reached = walkRecord[kWalkReached];
        if (target <= 0)
            return;
        if (reached >= target)
            token->setPosition(tilePositions_[target]);
        else if (reached >= 1)
            token->setPosition(tilePositions_[reached]);
    };
    heroineToken_ = createSprite(boardLayer_.get(), "Ls_Char1.png", design(50, 145));
    heroineToken_->setAnchorPoint({0.5f, 0.1f});
    placeOnBoard(heroineToken_.get(), Char1_Dice_Counter);
    catToken_ = createSprite(boardLayer_.get(), "Ls_Char2.png", design(110, 145));
    catToken_->setAnchorPoint({0.5f, 0.1f});
    placeOnBoard(catToken_.get(), Char2_Dice_Counter);
}

void LevelScreen::createDieOverlay() {
    dieOverlay_ = eng::Layer::create();
    // Scale 0 is the closed state; isDieOverlayOpen reads the scale and no separate flag exists.
    dieOverlay_->setScale(0, 0);
    addChild(dieOverlay_, kDieOverlayZ);

    eng::Ptr<eng::Sprite> shade = eng::Sprite::create("Ls_Bg_Transparent.png");
    shade->setScale(POSX(), 1.3f * POSY());
    shade->setPosition(design(384, 512));
    dieOverlay_->addChild(shade);
    eng::Ptr<eng::Sprite> rays = eng::Sprite::create("LS_Rais.png");
    rays->setScale(POSX(), POSY());
    rays->setPosition(design(384, 512));
    dieOverlay_->addChild(rays);
    die_ = eng::Sprite::create("Ls_Dice_Anim1.png");
    die_->setScale(POSX(), POSY());
    die_->setPosition(design(384, 512));
    dieOverlay_->addChild(die_);

    // The die's tag holds the number for the small die's picture, which afterHeroineRoll reads
    // back. Anything below 2 counts as 1, the end frame of face 1.
    die_->setTag(Ls_Dice_Counter < 2 ? 1 : Ls_Dice_Counter);
    // One turn played unseen inside the closed overlay leaves the die on face 1.
    die_->runAction(eng::make<eng::Animate>(dieFrames(1), kDieFrameSeconds));
}

void LevelScreen::createHeroineCharacter() {
    character_ = createSkeleton("Popup.json", "Popup.atlas", 1);
    // The negative x scale mirrors the character. She waits 700 units to the right of her resting
    // place until startShowing slides her in.
    character_->setScale(-0.65f * POSX(), 0.65f * POSY());
    characterRestingPlace_ = design(680, -210) - eng::Vec2{0, inset()};
    character_->setPosition(characterRestingPlace_ + eng::Vec2{700, 0});
    addChild(character_, kCharacterZ);
    character_->setAnimation(1, "Idle_EB", true);
}

void LevelScreen::startShowing() {
    // A target below 1 means the heroine has not rolled in this game, so the spoken introduction
    // plays. The busy tag keeps the character from reacting to taps until Entry_Sound, which also
    // starts the idle reminder that this branch leaves out.
    if (Char1_Dice_Counter[kWalkTarget] < 1) {
        character_->setTag(kBusyTag);
        character_->runAction(eng::seq({eng::delay(1.0), eng::moveTo(0.5, characterRestingPlace_),
                                        eng::call([this] { Start_Vocal(); })}));
        return;
    }
    character_->runAction(eng::seq({eng::delay(0.4), eng::moveTo(0.5, characterRestingPlace_)}));
    // An interrupted walk has to be finished before anything else: a turn prompt here would ask
    // for a new roll while the token is still short of its target.
    if (heroineWalkInterrupted() || catWalkInterrupted())
        resumeInterruptedWalk();
    else
        promptTurn();
    idleReminder_.start(IdleReminder::kDelayAfterTouch);
}

// The wait runs on background_, so taps on the small die, the character and the tiles are ignored
// until the prompt has been given. The heroine's side only points at the die; the cat's side
// starts its roll by itself.
void LevelScreen::promptTurn() {
    if (isHeroinesTurn()) {
        showDieHint();
        background_->runAction(
            eng::seq({eng::delay(0.5), eng::call([] { playEffect(kHeroinesTurnVoice); })}));
    } else {
        background_->runAction(eng::seq({eng::delay(1.0), eng::call([this] {
                                             cat_Turn_AutoOpen_Dice();
                                             playEffect(kCatsTurnVoice);
                                         })}));
    }
}

// The figure whose walk was cut short walks on, with the same wait and voice as a turn prompt.
void LevelScreen::resumeInterruptedWalk() {
    // The walk continues from the reached tile. stationFlag_ is false on a new board, so arriving
    // on a station claimed earlier just passes the turn to the cat; tile 100 is the exception,
    // because walkHeroine opens it without the flag.
    if (isHeroinesTurn()) {
        background_->runAction(eng::seq({eng::delay(0.5), eng::call([this] { char1_Move(); })}));
        return;
    }
    background_->runAction(eng::seq({eng::delay(1.0), eng::call([this] {
                                         playEffect(kCatsTurnVoice);
                                         // The blink belonged to the previous board's sprite and
                                         // has to be started again; catArrived ends it.
                                         blinkTile(Char2_Dice_Counter[kWalkTarget]);
                                         char2_Move();
                                     })}));
}

void LevelScreen::createHomeButton() {
    homeButton_ =
        createSprite(this, "Setting_Home.png", design(60, 940) + eng::Vec2{0, inset()}, kCharacterZ);
}

// ---- the heroine character and the prompts ---------------------------------------------------------

void LevelScreen::Start_Vocal() {
    // The second pose is queued behind the first, and the delay lasts as long as both together, so
    // that char_Random_Anim does not break in between them.
    character_->setAnimation(1, "Pose_10", false);
    character_->addAnimation(1, "Pose_7", false, 0);
    const float posing =
        GetAnimationDuration(character_.get(), "Pose_10") + GetAnimationDuration(character_.get(), "Pose_7");
    character_->runAction(eng::delay(posing));
    // The two voices and their waits take 5.4 + 10.3 = 15.7 s before Entry_Sound. Through all of
    // it background_ is running, so the die cannot be tapped, while the home button still works.
    background_->runAction(
        eng::seq({eng::call([] { playEffect("we are in the candy land!!.mp3"); }), eng::delay(5.4),
                  eng::call([] { playEffect("First of all tap on the dice.mp3"); }), eng::delay(10.3),
                  eng::call([this] { Entry_Sound(); })}));
}

void LevelScreen::Entry_Sound() {
    if (isHeroinesTurn()) {
        showDieHint();
        background_->runAction(eng::call([] { playEffect(kHeroinesTurnVoice); }));
    } else {
        cat_Turn_AutoOpen_Dice();
        background_->runAction(eng::call([] { playEffect(kCatsTurnVoice); }));
    }
    // Any tag other than kBusyTag would do; from here on the character reacts to taps.
    character_->setTag(1);
    idleReminder_.start(IdleReminder::kDelayAfterTouch);
}

void LevelScreen::appreciation_Vocal(bool right) {
    if (!right)
        return;
    // Animation and voice come from separate draws, so they combine freely. A draw of 7 gives 7
    // mod 3 = 1, "Fantastic".
    const uint32_t a = drawRandom();
    character_->clearTracks();
    character_->stopAllActions();
    const char* praise = kPraiseAnimations[a % 3];
    character_->setAnimation(1, praise, false);
    // The delay holds off char_Random_Anim until the praise has been played out.
    character_->runAction(eng::delay(GetAnimationDuration(character_.get(), praise)));
    const uint32_t b = drawRandom();
    playEffect(praiseVoice(b)); // the mini-games' praise list, r mod 7
}

void LevelScreen::remindOfTheTurn() {
    if (Guided_Play && isHeroinesTurn()) {
        // Guided play says what to do next: the shining tile, or else the die.
        playEffect(isTileToTap(Char1_Dice_Counter[kWalkTarget]) ? kTapTheTileVoice : kHeroinesTurnVoice);
        return;
    }
    playEffect(isHeroinesTurn() ? kIdleReminderVoice : kCatsTurnVoice);
}

void LevelScreen::char_Random_Anim() {
    // Every gesture, slide or reaction leaves an action on the character for its whole length, so
    // a running action means that she is occupied.
    if (character_->getNumberOfRunningActions() > 0)
        return;
    character_->clearTracks();
    // Draws 0 to 2 pick a gesture and hold the character for it and the two idle clips queued
    // below. A 3 plays only the idle clips and sets no delay, so the next call, a second later,
    // draws again.
    const uint32_t r = drawRandom() % 4;
    if (r < 3) {
        const char* idle = kIdleAnimations[r];
        character_->setAnimation(1, idle, false);
        character_->runAction(eng::delay(GetAnimationDuration(character_.get(), idle) +
                                         GetAnimationDuration(character_.get(), "Idle_EB") +
                                         GetAnimationDuration(character_.get(), "Idle")));
    }
    character_->addAnimation(1, "Idle_EB", false, 0);
    character_->addAnimation(1, "Idle", false, 0);
}

void LevelScreen::showFullAd() {
    demoClass::QORAPromotion_ShowMoreButton();
}

void LevelScreen::showDieHint() {
    // The small die and the hint layer are both children of this layer, so the position needs no
    // conversion, unlike a tile's in guideToTile.
    hintLayer_->BlinkHint(smallDie_->getPosition() + design(50, -10), HintAnimation::kHintForever);
}

void LevelScreen::blinkTile(int tile) {
    if (tile < 1 || tile > kTileCount)
        return;
    // One cycle lasts a second and repeats until stopTileBlink. The running action is also the
    // sign by which isTileToTap and autoplayMove recognise a tile that waits for its tap.
    tileNumbers_[tile]->runAction(
        eng::repeatForever(eng::seq({eng::make<eng::TintTo>(0.5, eng::Color3B::black()),
                                     eng::make<eng::TintTo>(0.5, eng::Color3B::white())})));
}

void LevelScreen::stopTileBlink(int tile) {
    if (tile < 1 || tile > kTileCount)
        return;
    tileNumbers_[tile]->stopAllActions();
    // The tint may be stopped halfway to black, so the colour is put back by hand. Guided play
    // also undoes the raised z-order and the hint set by guideToTile.
    tileNumbers_[tile]->setColor(eng::Color3B::white());
    if (Guided_Play) {
        tileNumbers_[tile]->setLocalZOrder(0);
        hintLayer_->HideHint();
    }
}

// ---- the rules' operations -------------------------------------------------------------------------

void LevelScreen::dice_Effect() {
    // The roll is settled in the global state before anything moves on screen. With the heroine on
    // tile 10 and a draw of 5, the open station on tile 13 cuts the roll to 3: the target becomes
    // 13, the die stops on frame 49 and claimedStation is 1, which sets the flag for her arrival.
    const Roll roll = rollDie(eng::Engine::get().random());
    currentRoll_ = roll.steps;
    if (roll.claimedStation != 0)
        stationFlag_ = true;

    playEffect("dice zoom new.mp3");
    if (roll.figure == Figure::Heroine) {
        die_->setTag(roll.endFrame);
        // Guided play says where to tap as the die lands; the tile shines with the rest, 0.5 s later.
        die_->runAction(
            eng::seq({eng::make<eng::Animate>(dieFrames(roll.endFrame), kDieFrameSeconds), eng::call([] {
                          if (Guided_Play)
                              playEffect(kTapTheTileVoice);
                      }),
                      eng::delay(0.5), eng::call([this] { afterHeroineRoll(); }), eng::delay(0.5)}));
        return;
    }
    // The cat's roll does not open the overlay: the small die changes at once and the target tile
    // blinks while the token waits half a second.
    smallDie_->setTexture(formatName("Ls_Small_Numbers%d.png", roll.endFrame));
    catToken_->runAction(eng::seq({eng::delay(0.5), eng::call([this] { char2_Move(); })}));
    blinkTile(Char2_Dice_Counter[kWalkTarget]);
}

void LevelScreen::afterHeroineRoll() {
    smallDie_->setTexture(formatName("Ls_Small_Numbers%d.png", die_->getTag()));
    demoClass::QORAPromotion_ShowMoreButton();
    if (Guided_Play) {
        // The praise comes after the prompt (said as the die landed): said before it, it would hold
        // the prompt back until after many a child has already tapped.
        dieOverlay_->runAction(eng::scaleTo(0.2, 0));
        blinkTile(Char1_Dice_Counter[kWalkTarget]);
        guideToTile(Char1_Dice_Counter[kWalkTarget]);
        appreciation_Vocal(true);
        return;
    }
    appreciation_Vocal(true);
    dieOverlay_->runAction(eng::scaleTo(0.2, 0));
    blinkTile(Char1_Dice_Counter[kWalkTarget]);
}

// ---- guided play: the tile to tap is pointed at, said, and drawn above the tokens --------------------

bool LevelScreen::isTileToTap(int tile) const {
    // True only between the roll and the tap: the blink is running and tapTile has not yet marked
    // the tile busy. A target of 0 gives false.
    return tile >= 1 && tile <= kTileCount && tileNumbers_[tile]->getTag() != kBusyTag &&
           tileNumbers_[tile]->getNumberOfRunningActions() > 0;
}

void LevelScreen::guideToTile(int tile) {
    if (tile < 1 || tile > kTileCount)
        return;
    tileNumbers_[tile]->setLocalZOrder(kGuidedTileZ);
    // Tile positions are in boardLayer_'s space, so they go through world space to this layer's
    // before the hint is placed.
    const eng::Vec2 onLayer = convertToNodeSpace(boardLayer_->convertToWorldSpace(tilePositions_[tile]));
    hintLayer_->BlinkHint(onLayer + design(30, -30), HintAnimation::kHintForever);
}

void LevelScreen::char1_Move() {
    // Set here as well as in tapSmallDie because a resumed walk starts on a new board whose small
    // die has never been tapped.
    smallDie_->setTag(kBusyTag);
    catToken_->setLocalZOrder(kCatBehindZ);
    heroineToken_->setLocalZOrder(kHeroineWalkingZ);
    // Each call moves one tile and calls itself again when the token lands. From tile 10 to 13
    // there are three steps of 0.4 s, and the fourth call finds her there and ends the walk. The
    // reached tile is counted before the token moves, so a board left in mid-step resumes from the
    // tile she was heading for.
    const WalkStep step = walkHeroine(stationFlag_);
    if (step.result == WalkResult::Stepped) {
        heroineToken_->runAction(eng::seq(
            {eng::moveTo(kStepSeconds, tilePositions_[step.tile]), eng::call([this] { char1_Move(); })}));
        return;
    }
    heroineArrived(step.result == WalkResult::OpenStation);
}

void LevelScreen::heroineArrived(bool openStation) {
    heroineToken_->stopAllActions();
    heroineToken_->setOpacity(255);
    heroineToken_->setRotation(0);
    if (openStation) {
        demoClass::QORAPromotion_HideMoreButton();
        // The flag is used up here; left set, it would make the next ordinary arrival open a
        // station too.
        stationFlag_ = false;
        DisableTouch();
        const int target = Char1_Dice_Counter[kWalkTarget];
        const int station = stationAtTile(target);
        // If the part is in, decoding starts now and gains the second of celebration. If not,
        // openStationWhenItsPartIsIn is told so and starts it once the part has come.
        const bool partIn = scenes::miniGamePartIn(miniGameForLevel(station));
        if (partIn)
            scenes::decodePicturesAhead(miniGameForLevel(station));
        particleLayer_->ResetParticle(false, tileNumbers_[target]->getPosition(), 0);
        background_->runAction(eng::seq({eng::delay(1.0), eng::call([this, station, partIn] {
                                             openStationWhenItsPartIsIn(station, !partIn);
                                         })}));
        return;
    }
    // walkHeroine has already passed the turn on. The small die stays busy through the cat's whole
    // turn, until catArrived.
    background_->runAction(eng::seq({eng::delay(1.0), eng::call([this] {
                                         cat_Turn_AutoOpen_Dice();
                                         if (isCatsTurn())
                                             playEffect(kCatsTurnVoice);
                                     })}));
}

// On a slow link the station's pictures may still be on their way: the board waits for them, so the
// station never opens on placeholders.
void LevelScreen::openStationWhenItsPartIsIn(int station, bool waited) {
    const MiniGame miniGame = miniGameForLevel(station);
    if (!scenes::miniGamePartIn(miniGame)) {
        // Looks again every quarter of a second. As the wait runs on background_, leaving with the
        // back key stops it along with the other background actions, and the mini-game does not
        // open over the title.
        background_->runAction(eng::seq({eng::delay(kStationPartLookSeconds), eng::call([this, station] {
                                             openStationWhenItsPartIsIn(station, true);
                                         })}));
        return;
    }
    if (waited)
        scenes::decodePicturesAhead(miniGame);
    redirectToLevel();
}

void LevelScreen::char2_Move() {
    smallDie_->setTag(kBusyTag);
    heroineToken_->setLocalZOrder(kFrontZ);
    catToken_->setLocalZOrder(kFrontZ);
    // The same one-tile chain as char1_Move, without a station to look out for.
    const WalkStep step = walkCat();
    if (step.result == WalkResult::Stepped) {
        catToken_->runAction(eng::seq(
            {eng::moveTo(kStepSeconds, tilePositions_[step.tile]), eng::call([this] { char2_Move(); })}));
        return;
    }
    catArrived();
}

void LevelScreen::catArrived() {
    catToken_->stopAllActions();
    catToken_->setOpacity(255);
    catToken_->setRotation(0);
    // Has to come before showDieHint: in guided play stopTileBlink hides the hint, and would take
    // the new one away with it.
    stopTileBlink(Char2_Dice_Counter[kWalkTarget]);
    // Unlocks the small die for the heroine's next roll; it has been busy since she last tapped
    // it, which limits her to one roll a turn.
    smallDie_->setTag(1);
    showDieHint();
    playEffect(kHeroinesTurnVoice);
    heroineToken_->runAction(jumpOnThePlace());
}

void LevelScreen::cat_Turn_AutoOpen_Dice() {
    // Callers may ask at any time; without this check a call on the heroine's turn would roll for
    // her. The roll follows after 1.5 s, a second of hops and half a second of rest.
    if (!isCatsTurn())
        return;
    catToken_->runAction(eng::seq({jumpOnThePlace(), eng::delay(0.5), eng::call([this] { dice_Effect(); })}));
}

void LevelScreen::redirectToLevel() {
    // For the last station this call also resets the board, so the state read after it is already
    // that of the new game.
    const MiniGame miniGame = enterStationMiniGame();
    if (miniGame == MiniGame::None)
        return;
    // The mini-game is captured by value, so making the scene does not depend on this board.
    eng::Engine::get().director().replaceScene([miniGame] { return scenes::miniGame(miniGame); },
                                               eng::TransitionKind::RoundFade, 1.0);
}

// ---- touches and keys ------------------------------------------------------------------------------

bool LevelScreen::onTouchesBegan(const eng::Touch& touch) {
    // The order of the checks sets the priority. An open overlay takes every touch for itself;
    // home comes before the background_ check so that the child can leave during a prompt; die,
    // character and tiles wait until the prompt is over.
    if (touchLock_->getNumberOfRunningActions() > 0)
        return false;
    idleReminder_.stop();
    if (isDieOverlayOpen()) {
        tapDie(touch);
        return true;
    }
    tapHome(touch);
    if (background_->getNumberOfRunningActions() > 0)
        return true;
    tapSmallDie(touch);
    tapHeroineCharacter(touch);
    tapTile(touch);
    return true;
}

bool LevelScreen::tapDie(const eng::Touch& touch) {
    // Both checks for running actions are needed: one refuses a tap while the die is rolling, the
    // other while the overlay is still opening or closing. A second roll would be added to the
    // target on top of the first.
    if (!touchHits(die_.get(), touch) || die_->getNumberOfRunningActions() > 0 ||
        dieOverlay_->getNumberOfRunningActions() > 0)
        return false;
    hintLayer_->HideHint();
    TapSound();
    dice_Effect();
    return true;
}

bool LevelScreen::tapHome(const eng::Touch& touch) {
    if (!touchHits(homeButton_.get(), touch) || homeButton_->getTag() == kBusyTag)
        return false;
    // Pending prompts, waits and scheduled callbacks are stopped before the button bounces, so
    // none of them speaks or starts a move while the scene is changing.
    background_->stopAllActions();
    stopAllActions();
    unscheduleAllCallbacks();
    eng::Engine::get().audio().stopAllEffects();
    demoClass::QORAPromotion_HideMoreButton();
    BounceButton(homeButton_.get(), [] {
        eng::Engine::get().director().replaceScene(scenes::title(), eng::TransitionKind::RoundFade, 1.0);
    });
    return true;
}

void LevelScreen::tapSmallDie(const eng::Touch& touch) {
    if (!isHeroinesTurn() || !touchHits(smallDie_.get(), touch) || smallDie_->getTag() == kBusyTag)
        return;
    hintLayer_->HideHint();
    playEffect("card tap.mp3");
    // Stays busy until catArrived, so further taps cannot reopen the overlay in the same turn.
    smallDie_->setTag(kBusyTag);
    // The starting scale is kept so that the pop ends on exactly the same size, whatever the
    // screen's factors are.
    const float scaleX = smallDie_->getScaleX();
    const float scaleY = smallDie_->getScaleY();
    smallDie_->runAction(eng::seq({eng::scaleTo(0.1, scaleX + 0.1f * POSX(), scaleY + 0.1f * POSY()),
                                   eng::scaleTo(0.1, scaleX, scaleY)}));
    demoClass::QORAPromotion_HideMoreButton();
    // Waits out the 0.2 s pop, then opens in 0.3 s; the hint comes only when the overlay is at
    // full size and the die can be tapped.
    dieOverlay_->runAction(eng::seq({eng::delay(0.2), eng::scaleTo(0.3, 1), eng::call([this] {
                                         hintLayer_->BlinkHint(die_->getPosition() + design(40, -10),
                                                               HintAnimation::kHintForever);
                                     })}));
}

void LevelScreen::tapHeroineCharacter(const eng::Touch& touch) {
    if (!touchHits(character_.get(), touch) || character_->getTag() == kBusyTag)
        return;
    character_->setTag(kBusyTag);
    // This cannot strand her in the middle of the slide-in: on a game under way that ends after
    // 0.4 + 0.5 = 0.9 s, within the 1.6 s touch lock, and on a new game the busy tag refuses the
    // tap.
    character_->stopAllActions();
    character_->clearTracks();
    const char* reaction = "Tap_3";
    if (drawRandom() % 2 == 1) {
        reaction = "Tap_2";
        character_->setAnimation(1, reaction, false);
        playEffect("tap_2.mp3");
    } else {
        character_->setAnimation(1, reaction, false);
        playEffect("tap_1.mp3");
    }
    // The tag returns to 1 only when the reaction has run its length, so quick taps do not restart
    // it.
    character_->runAction(
        eng::seq({eng::delay(GetAnimationDuration(character_.get(), reaction)), CCTagChange::create(1)}));
}

void LevelScreen::tapTile(const eng::Touch& touch) {
    if (!isHeroinesTurn())
        return;
    for (int tile = 1; tile <= kTileCount; ++tile) {
        eng::Sprite* number = tileNumbers_[tile].get();
        // A hit on a tile other than the target is passed over and the search goes on, so a
        // neighbour whose box overlaps the target's does not swallow the tap.
        if (!touchHits(number, touch) || tile != Char1_Dice_Counter[kWalkTarget] ||
            number->getTag() == kBusyTag)
            continue;
        // The rules check the turn and the target again and record the tap in the global state,
        // where a rebuilt board finds it; the sprite's busy tag lasts only as long as this board.
        if (!acceptHeroineTileTap(tile))
            return;
        number->setTag(kBusyTag);
        stopTileBlink(tile);
        playEffect("main path tap.mp3");
        char1_Move();
        return;
    }
}

void LevelScreen::onTouchesEnded(const eng::Touch& /*touch*/) {
    // Began stops the reminder and the end of the touch starts its wait anew, so it does not speak
    // while a finger is down.
    idleReminder_.restartAfterTouch();
}

void LevelScreen::onKeyReleased(eng::KeyCode key) {
    if (key != eng::KeyCode::Back)
        return;
    // The back key is ignored while the overlay is open or moving, so it does not leave the board
    // between the tap on the small die and the closing of the overlay.
    if (isDieOverlayOpen() || dieOverlay_->getNumberOfRunningActions() > 0)
        return;
    leaveForTitle();
}

void LevelScreen::leaveForTitle() {
    stopAllActions();
    background_->stopAllActions();
    unscheduleAllCallbacks();
    eng::Engine::get().audio().stopAllEffects();
    // Touches and the back key are turned off before the switch, so that a second press during the
    // one-second fade does not ask for another scene.
    DisableTouch();
    DisableKeyBack();
    demoClass::QORAPromotion_HideMoreButton();
    eng::Engine::get().director().replaceScene(scenes::title(), eng::TransitionKind::RoundFade, 1.0);
}

// ---- parts and state -------------------------------------------------------------------------------

eng::Sprite* LevelScreen::tileNumber(int tile) const {
    // Null outside the path; autoplayMove relies on this when the heroine's target is still 0.
    if (tile < 1 || tile > kTileCount)
        return nullptr;
    return tileNumbers_[tile].get();
}

bool LevelScreen::isDieOverlayOpen() const {
    // The overlay counts as open from halfway through its growth, and as closed again from halfway
    // through its shrinking.
    return dieOverlay_->getScaleX() > kOverlayOpenScale;
}

// ---- autoplay -------------------------------------------------------------------------------------

void LevelScreen::autoplayMove(Hands& hands) {
    // Autoplay waits on the same running actions that block a child's taps; a missing node counts
    // as not at rest.
    auto atRest = [](const eng::Node* node) { return node && node->getNumberOfRunningActions() == 0; };
    if (isDieOverlayOpen()) {
        if (atRest(die_.get()) && atRest(dieOverlay_.get()))
            hands.tapOn(die_.get());
        return;
    }
    if (Which_Char_Turn != kHeroinesTurn || !atRest(background_.get()) || !atRest(touchLock_.get()))
        return;
    int target = Char1_Dice_Counter[kWalkTarget];
    eng::Sprite* tile = tileNumber(target);
    // A running action on the untapped target tile is its blink, so this is the tap that sends the
    // heroine walking. It comes before the die, as a roll has to be walked before the next one.
    if (tile && !Ls_Nunmber_Done[target] && !atRest(tile)) {
        hands.tapOn(tile);
        return;
    }
    if (!isTappable(smallDie_.get()) || !atRest(dieOverlay_.get()))
        return;
    // A made-up mistake here is to do nothing for two seconds longer than kIdleRemindTick and
    // leave the die untapped.
    if (hands.makesMistake()) {
        hands.rest(kIdleRemindTick + 2.0);
        return;
    }
    hands.tapOn(smallDie_.get());
}

} // namespace game
