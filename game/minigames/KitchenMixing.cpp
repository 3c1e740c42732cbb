// Kitchen step 1: water, syrup, sugar and a fruit flavour into the mixing plate, then stirring.
#include "game/minigames/KitchenMixing.h"

#include "game/app/GameState.h"
#include "game/common/CustomActions.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"
#include "game/common/Texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace game {

namespace {

// Indexed by tool number, with entry 0 unused. The cups 5 to 7 reuse the places 158, 392 and 612
// of the first three tools, and the flavour button shares 392 with the syrup. They do not collide
// because the icons that were there before are hidden by the time the next ones slide in.
constexpr float kSlotX[] = {0, 158, 392, 612, 392, 158, 392, 612};
constexpr float kBelowTheScreen = 500; // how far under the panel the tools wait before they slide in
constexpr int kDraggedZ = 10;
constexpr int kReturningZ = 1;
constexpr int kParticleZ = 10;
constexpr int kPopupZ = 100;
constexpr float kDegreesPerRadian = 57.29578f;
// Entry 0 is a filler, so that the index is the flavour number 1 to 6, as in choices_ and the
// picture names.
const eng::Vec2 kFlavourChoices[] = {{0, 0},     {190, 545}, {380, 590}, {570, 545},
                                     {194, 260}, {378, 305}, {570, 260}};
const eng::Color3B kTitleColour{138, 85, 68};
constexpr float kTitleWidth = 440;
const eng::Color3B kTitleOutline{150, 150, 150};
constexpr int kPulseTag = 81;

std::string cupPicture(int flavour) {
    char file[48];
    std::snprintf(file, sizeof file, "Phs8_Fruit_Flavor_Popup_Item%d.png", flavour);
    return file;
}

eng::Ptr<eng::FiniteTimeAction> bounce() {
    return eng::seq({eng::scaleTo(0.1, 1.1f * POSX(), 1.1f * POSY()), eng::scaleTo(0.1, POSX(), POSY())});
}

eng::Ptr<eng::FiniteTimeAction> slideTo(double wait, eng::Vec2 to) {
    return eng::seq({eng::delay(wait), eng::easeBackOut(eng::moveTo(0.8, to))});
}

eng::Ptr<eng::FiniteTimeAction> park() {
    return eng::make<eng::Place>(KitchenMixing::parkingPoint());
}

eng::Ptr<eng::FiniteTimeAction> playVoice(Kitchen& kitchen, const char* file) {
    std::string voice = file;
    return eng::call([&kitchen, voice] { kitchen.playEffect(voice); });
}

// Whether a node's middle lies on the window: a tool still below the screen cannot be taken.
bool isOnTheScreen(const eng::Node* node) {
    eng::Vec2 centre = Hands::centreOf(node);
    return centre.x >= 0 && centre.y >= 0 && centre.x <= kDesignShortSide * POSX() &&
           centre.y <= kDesignLongSide * POSY();
}

} // namespace

eng::Vec2 KitchenMixing::slot(int k) {
    // kSlotX ends at index 7, so the mixing spoon, tool 8, has no slot and must not be passed
    // here.
    return {kSlotX[k] * POSX(), 122 * POSY() - I5_Width + kSlotOffset};
}

eng::Vec2 KitchenMixing::parkingPoint() {
    return design(100000, 100000);
}

eng::ParticleSystem* KitchenMixing::pourStreamOf(int k) const {
    switch (k) {
    case kJug:
        return waterPour_.get();
    case kSyrup:
        return syrupPour_.get();
    case kSugarSpoon:
        return sugarPour_.get();
    default:
        return fruitPour_.get();
    }
}

bool KitchenMixing::isPopupOpen() const {
    // The popup rests at scale 0 or 1, and 0.5 tells the two apart. During its motion the answer
    // says little, which is why touchBegan and autoplayPlay first check that no action runs on it.
    return popup_->getScaleX() > 0.5f;
}

bool KitchenMixing::isMixed() const {
    // Only finishMixing sets 255. Stirring adds 2 at a time from 0 and stops at 252, so a mixture
    // that is still being stirred cannot pass for a finished one.
    return mixture_->getOpacity() == 255;
}

// ---- building -----------------------------------------------------------------------------------

void KitchenMixing::build() {
    buildPanel();
    buildPlate();
    buildDraggedTools();
    buildPourParticles();
    buildFlavourPopup();
    startOpeningMotion();
}

void KitchenMixing::buildPanel() {
    Kitchen& k = kitchen();
    panel_ = createSprite(&k.layer(), "Phs8_Panel.png", {387 * POSX(), 129 * POSY() - I5_Width});
    float below = 122 * POSY() - kBelowTheScreen;
    tools_[kJug].icon = createSprite(&k.layer(), "Phs8_Panel_Jug.png", {158 * POSX(), below});
    tools_[kSyrup].icon = createSprite(&k.layer(), "Phs8_Panel_Syrup.png", {392 * POSX(), below});
    tools_[kSugarSpoon].icon = createSprite(&k.layer(), "Phs8_Panel_Spoon.png", {612 * POSX(), below});
    // At 200 canPick refuses these two until the pour before them calls makeDue. The jug is not
    // dimmed, so it can be taken as soon as it has slid in.
    tools_[kSyrup].icon->setOpacity(kNotDueOpacity);
    tools_[kSugarSpoon].icon->setOpacity(kNotDueOpacity);
    // The flavour button is held back by its place instead of its opacity: with POSY() at 1 it
    // starts at 125 - 500 = -375, and canPick refuses an icon whose middle is off the screen.
    tools_[kFlavourButton].icon =
        createSprite(&k.layer(), "Phs8_Fruit_Flavor.png", {392 * POSX(), 125 * POSY() - kBelowTheScreen});
    // The cups get picture 1 until chooseFlavour swaps it. The first cup stays opaque because no
    // pour makes it due; each of the other two waits for the cup before it.
    for (int cup = kFirstCup; cup <= kLastCup; ++cup) {
        tools_[cup].icon = createSprite(&k.layer(), cupPicture(1), {kSlotX[cup] * POSX(), below});
        if (cup != kFirstCup)
            tools_[cup].icon->setOpacity(kNotDueOpacity);
    }
}

void KitchenMixing::buildPlate() {
    Kitchen& k = kitchen();
    plate_ = createSprite(&k.layer(), "Phs8_Plate.png", {380 * POSX() + 900, 625 * POSY()});
    water_ = createSprite(&k.layer(), "Phs8_Water.png", design(392, 633));
    water_->setScale(0);
    water_->setOpacity(0);
    syrupLiquid_ = createSprite(&k.layer(), "Phs8_Syrup_Liquid.png", design(408, 631));
    syrupLiquid_->setOpacity(0);
    sugar_ = createSprite(&k.layer(), "Phs8_Sugar.png", design(388, 617));
    sugar_->setOpacity(0);
    mixture_ = createSprite(&k.layer(), "Phs8_Step1_Mix_Anim1.png", design(392, 633));
    mixture_->setOpacity(0);
}

void KitchenMixing::buildDraggedTools() {
    Kitchen& k = kitchen();
    eng::Vec2 parked = parkingPoint();
    tools_[kJug].dragged = createSprite(&k.layer(), "Phs8_Jug_Anim1.png", parked);
    tools_[kSyrup].dragged = createSprite(&k.layer(), "Phs8_Syrup_Move.png", parked);
    tools_[kSugarSpoon].dragged = createSprite(&k.layer(), "Phs8_Spoon_Move_Part1.png", parked);
    // The sugar is a child of the dragged spoon, so it moves and turns with it, yet pourSugar can
    // fade it on its own. The spoon must therefore be created first.
    spoonSugar_ = createSprite(tools_[kSugarSpoon].dragged.get(), "Phs8_Spoon_Move_Part2.png", {83, 85});
    for (int cup = kFirstCup; cup <= kLastCup; ++cup)
        tools_[cup].dragged = createSprite(&k.layer(), cupPicture(1), parked);
    mixingSpoon_ = createSprite(&k.layer(), "Phs8_Spoon_Move_Part1.png", design(1100, 350));
}

void KitchenMixing::buildPourParticles() {
    Kitchen& k = kitchen();
    auto make = [&k](const char* file) {
        eng::Ptr<eng::ParticleSystem> system = eng::ParticleSystem::create(file);
        system->setScale(AverageScale());
        system->setPosition(parkingPoint());
        system->stopSystem(); // it runs only while it pours
        k.layer().addChild(system, kParticleZ);
        return system;
    };
    waterPour_ = make("Prtcl_Water_Pour.plist");
    syrupPour_ = make("Prtcl_Syrup_Pour.plist");
    sugarPour_ = make("sugarAndFlour.plist");
    fruitPour_ = make("Prtcl_Fruit_Pour.plist");
}

void KitchenMixing::buildFlavourPopup() {
    popup_ = eng::Layer::create();
    // Z order 100 puts the popup above the dragged tools and the streams, which use 10. Everything
    // on the card is a child of this layer, so scaling the layer alone shows and hides it all.
    kitchen().layer().addChild(popup_, kPopupZ);
    popup_->setScale(0);
    eng::Layer* popup = popup_.get();
    createSprite(popup, "Phs8_Fruit_Flavor_Popup_BG.png", design(384, 512));
    createSprite(popup, "Phs8_Fruit_Flavor_Popup.png", design(384, 512));
    eng::Ptr<eng::Label> title = createLabelSystem(popup, tr("Flavor"), "Arial Rounded MT Bold", 383 * POSX(),
                                                   819 * POSY(), 100, kTitleColour, 0);
    // Wide enough for the whole word in the fonts the game ships, and centred on the card.
    title->setDimensions({kTitleWidth, 150});
    title->setAlignment(eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    title->enableOutline(kTitleOutline, 5);
    for (int n = 1; n <= 6; ++n)
        choices_[n] = createSprite(popup, cupPicture(n), design(kFlavourChoices[n].x, kFlavourChoices[n].y));
}

void KitchenMixing::startOpeningMotion() {
    for (int k = kJug; k <= kSugarSpoon; ++k)
        tools_[k].icon->runAction(slideTo(0.5, slot(k)));
    plate_->runAction(eng::seq({eng::delay(0.5), eng::easeBackOut(eng::moveBy(0.8, {-900 * POSX(), 0}))}));
    eng::Vec2 from = slot(kJug), to = design(384, 617);
    kitchen().hintLayer()->OneWayHintAnimation(1.0f, from.x, from.y, to.x, to.y, HintAnimation::kHintForever,
                                               1);
}

// ---- touches ------------------------------------------------------------------------------------

bool KitchenMixing::canPick(int k) const {
    // Visible means neither taken nor poured, 255 means due, and on the screen means it has slid
    // in. After the water pour, for example, the jug fails because it is hidden, the syrup passes,
    // and the sugar spoon fails with its 200.
    const eng::Sprite* icon = tools_[k].icon.get();
    return icon->isVisible() && icon->getOpacity() == 255 && isOnTheScreen(icon);
}

void KitchenMixing::touchBegan(const eng::Touch& touch) {
    // While the popup opens or closes its choices are not where they are drawn.
    if (popup_->getNumberOfRunningActions() > 0 || isMixed())
        return;
    eng::Vec2 point = kitchen().lastTouchPosition();
    // An open popup takes the whole touch: one beside the choices does nothing, and no tool behind
    // the card can be picked. The choices' boxes are compared with the point without conversion,
    // which works because the open popup rests at scale 1.
    if (isPopupOpen()) {
        for (int n = 1; n <= 6; ++n)
            if (choices_[n]->getBoundingBox().containsPoint(point)) {
                chooseFlavour(n);
                return;
            }
        return;
    }
    for (int k = kJug; k <= kLastCup; ++k) {
        if (!tools_[k].icon->getBoundingBox().containsPoint(point) || !canPick(k))
            continue;
        TapSound();
        if (k == kFlavourButton)
            openFlavourPopup();
        else
            pickTool(k, touch);
        kitchen().hintLayer()->HideHint();
        break;
    }
    if (mixingSpoon_->getBoundingBox().containsPoint(point)) {
        TapSound();
        selectedTool_ = kMixingSpoon;
        kitchen().fingerDrag().take(touch);
    }
}

// The stirring spoon is a gesture, not a piece taken somewhere: it stays a drag.
HeldPiece KitchenMixing::heldPiece() const {
    // The test for the mixing spoon also guards the array: tools_ ends at index 7 and the spoon is
    // tool 8. touchMoved makes the same distinction.
    if (selectedTool_ == 0 || selectedTool_ == kMixingSpoon)
        return {};
    return {tools_[selectedTool_].dragged.get()};
}

void KitchenMixing::pickTool(int k, const eng::Touch& touch) {
    Tool& tool = tools_[k];
    tool.icon->stopAllActions();
    tool.dragged->setScale(POSX(), POSY());
    tool.dragged->setLocalZOrder(kDraggedZ);
    // The hidden icon is also the record that the tool is used up. Only flyBack shows it again, so
    // after a pour it stays hidden and canPick refuses the tool for good.
    tool.icon->setVisible(false);
    tool.dragged->setPosition(kitchen().lastTouchPosition());
    selectedTool_ = k;
    kitchen().fingerDrag().take(touch);
}

void KitchenMixing::openFlavourPopup() {
    tools_[kFlavourButton].icon->runAction(bounce());
    // The action counts as running from the tap on, its 0.2 s delay included, so touchBegan
    // ignores touches for the full 0.7 s until the popup stands at scale 1.
    popup_->runAction(eng::seq({eng::delay(0.2), eng::scaleTo(0.3, 1.1f), eng::scaleTo(0.2, 1.0f)}));
}

void KitchenMixing::chooseFlavour(int flavour) {
    Phs8_Which_Fruit_Flavor = flavour;
    TapSound();
    choices_[flavour]->runAction(bounce());
    for (int cup = kFirstCup; cup <= kLastCup; ++cup) {
        tools_[cup].icon->setTexture(cupPicture(flavour));
        tools_[cup].dragged->setTexture(cupPicture(flavour));
    }
    kitchen().appreciation_Vocal(true);
    tools_[kFlavourButton].icon->setVisible(false);
    // The cups set off once the popup has shrunk, at 0.3 + 0.2 = 0.5 s, and reach their slots 0.5
    // + 0.8 = 1.3 s later.
    popup_->runAction(eng::seq({eng::delay(0.3), eng::scaleTo(0.2, 0), eng::call([this] {
                                    for (int cup = kFirstCup; cup <= kLastCup; ++cup)
                                        tools_[cup].icon->runAction(slideTo(0.5, slot(cup)));
                                    eng::Vec2 from = slot(kFirstCup), to = design(384, 617);
                                    kitchen().hintLayer()->OneWayHintAnimation(
                                        1.4f, from.x, from.y, to.x, to.y, HintAnimation::kHintForever, 1);
                                })}));
    if (const char* voice = flavourVoice(flavour))
        kitchen().background()->runAction(eng::seq({eng::delay(1.2), playVoice(kitchen(), voice)}));
}

void KitchenMixing::touchMoved(const eng::Touch& touch) {
    if (selectedTool_ == 0 || !kitchen().fingerDrag().isOwnedBy(touch))
        return;
    eng::Vec2 point = kitchen().lastTouchPosition();
    eng::Sprite* moving =
        selectedTool_ == kMixingSpoon ? mixingSpoon_.get() : tools_[selectedTool_].dragged.get();
    moving->setPosition(point);
    // The tool turns by the angle between the vertical and the line from the syrup's icon, in the
    // middle of the panel, to the finger. Straight above the icon gives atan2(0, d) = 0, an
    // upright tool; 100 to the right and 100 above gives 45 degrees. The icon keeps its position
    // while hidden, so this works for each tool.
    eng::Vec2 towards = tools_[kSyrup].icon->getPosition();
    moving->setRotation(std::atan2(point.x - towards.x, point.y - towards.y) * kDegreesPerRadian);
    // With the plate's middle at 380, stirring counts where x is above 300. stir may finish the
    // mixing and clear selectedTool_, so nothing after it should rely on a tool still being held.
    if (selectedTool_ == kMixingSpoon && plate_->getBoundingBox().containsPoint(point) &&
        point.x > plate_->getPositionX() - kStirLeftOfPlate)
        stir(point);
}

void KitchenMixing::touchEnded(const eng::Touch& touch) {
    if (selectedTool_ == 0 || !kitchen().fingerDrag().isOwnedBy(touch))
        return;
    int k = selectedTool_;
    selectedTool_ = 0;
    kitchen().fingerDrag().release();
    if (k == kMixingSpoon)
        return; // the spoon stays where it was let go
    if (!plate_->getBoundingBox().containsPoint(kitchen().lastTouchPosition())) {
        flyBack(k);
        return;
    }
    switch (k) {
    case kJug:
        pourWater();
        break;
    case kSyrup:
        pourSyrup();
        break;
    case kSugarSpoon:
        pourSugar();
        break;
    default:
        pourFlavour(k);
        break;
    }
}

void KitchenMixing::flyBack(int k) {
    Tool& tool = tools_[k];
    // The jug and the first cup are never made due by a pour and so do not pulse. The moving hand
    // points them out again instead.
    if (k == kJug || k == kFirstCup) {
        eng::Vec2 from = slot(k), to = design(384, 617);
        kitchen().hintLayer()->OneWayHintAnimation(0.3f, from.x, from.y, to.x, to.y,
                                                   HintAnimation::kHintForever, 1);
    }
    tool.dragged->setLocalZOrder(kReturningZ);
    tool.dragged->runAction(
        eng::seq({eng::spawn({eng::rotateTo(0.2, 0), eng::moveTo(0.2, slot(k))}), park()}));
    // The icon comes back in its slot at its own size, pulsing again when it did before.
    eng::Sprite* icon = tool.icon.get();
    icon->setPosition(slot(k));
    // pickTool may have stopped the pulse halfway, for example at 1.05 times the size, so the
    // scale is set back before the icon is shown.
    icon->setScale(POSX(), POSY());
    bool pulses = tool.pulses;
    icon->runAction(eng::seq({eng::delay(0.2), eng::make<eng::Show>(), eng::call([this, k, pulses] {
                                  if (pulses)
                                      makeDue(k);
                              })}));
}

void KitchenMixing::makeDue(int k) {
    Tool& tool = tools_[k];
    // Remembered so that flyBack can start the pulse again after pickTool has stopped it. What
    // lets canPick accept the tool is the opacity of 255; the pulse just draws the eye.
    tool.pulses = true;
    tool.icon->setOpacity(255);
    eng::Ptr<eng::RepeatForever> pulse = eng::repeatForever(
        eng::seq({eng::scaleTo(0.1, 1.1f * POSX(), 1.1f * POSY()), eng::scaleTo(0.1, POSX(), POSY())}));
    pulse->setTag(kPulseTag);
    tool.icon->runAction(pulse);
}

// ---- stirring -----------------------------------------------------------------------------------

void KitchenMixing::stir(eng::Vec2 /*point*/) {
    for (eng::Sprite* layer : {water_.get(), syrupLiquid_.get(), sugar_.get(), mixture_.get()})
        layer->setRotation(layer->getRotation() + kStirDegrees);
    eng::Sprite* background = kitchen().background();
    // The background's running actions serve as the sound's clock: the delay keeps it busy for 2.4
    // s, and the next stirring event after that starts the sound again. Voice lines waiting on the
    // background hold the sound back in the same way.
    if (background->getNumberOfRunningActions() == 0) {
        mixingEffect_ = kitchen().playEffect("liquid mixing.mp3");
        background->runAction(eng::delay(kStirSoundSeconds));
    }
    int mixture = mixture_->getOpacity();
    // Traced from mixture 0 and water 255: events 1 to 50 bring the water down to 5 and the syrup
    // and sugar to 0. Event 51 raises the mixture to 102 and gives it the flavour's colour. Event
    // 126 brings it to 252, and event 127 finishes.
    if (mixture < kMixtureStirredOpacity) {
        mixture_->setOpacity(static_cast<uint8_t>(mixture + kMixtureStep));
        int water = water_->getOpacity();
        if (water < kWaterGoneOpacity) {
            mixture_->setColor(flavourColour(Phs8_Which_Fruit_Flavor));
        } else {
            water -= kWaterFadeStep;
            water_->setOpacity(static_cast<uint8_t>(water));
            int rest = std::max(0, water - kWaterFadeStep);
            syrupLiquid_->setOpacity(static_cast<uint8_t>(rest));
            sugar_->setOpacity(static_cast<uint8_t>(rest));
        }
    } else if (mixture != 255) {
        // Reached with the mixture at 252. The test against 255 keeps a further event from
        // finishing twice and calling goToStep again.
        finishMixing();
    }
}

void KitchenMixing::finishMixing() {
    mixture_->setOpacity(255);
    mixingSpoon_->runAction(eng::moveTo(1.0, {1100 * POSX(), mixingSpoon_->getPositionY()}));
    kitchen().startSmallBurst(plate_->getPosition());
    kitchen().appreciation_Vocal(true);
    // The finger is still down at this point. Giving up the tool and the drag makes touchMoved
    // ignore it, so it cannot pull the spoon back during its one-second exit.
    selectedTool_ = 0;
    kitchen().fingerDrag().release();
    kitchen().stopEffect(mixingEffect_);
    kitchen().goToStep(2, 1.5);
}

// ---- pours --------------------------------------------------------------------------------------

eng::Ptr<eng::FiniteTimeAction> KitchenMixing::pourStream(eng::ParticleSystem* stream, double wait,
                                                          eng::Vec2 from, eng::Vec2 to, double seconds) {
    // This must run on the stream itself, because placing, moving and parking act on the node that
    // runs the action. The wait gives the tool time to reach its pouring place.
    return eng::seq({eng::delay(wait), eng::make<eng::Place>(from),
                     eng::call([stream] { stream->resetSystem(); }), eng::moveTo(seconds, to),
                     eng::call([stream] { stream->stopSystem(); }), park()});
}

void KitchenMixing::afterPour() {
    kitchen().startSmallBurst(plate_->getPosition());
    kitchen().appreciation_Vocal(true);
}

void KitchenMixing::pourWater() {
    std::vector<std::string> frames;
    for (int n = 1; n <= 5; ++n)
        frames.push_back("Phs8_Jug_Anim" + std::to_string(n) + ".png");
    // The first spawn lasts 0.5 s because of its five frames of 0.1 s, although the move takes 0.3
    // s. With the rise of at least 1.0 s and the fade of 0.5 s, the syrup comes due no sooner than
    // 2.0 s after the release. The jug is left transparent where it ends, not parked.
    tools_[kJug].dragged->runAction(eng::spawn(
        {eng::rotateTo(0.3, 0),
         eng::seq({eng::spawn({eng::moveTo(0.3, design(466, 492)), eng::make<eng::Animate>(frames, 0.1)}),
                   eng::spawn({eng::moveTo(1.0, design(466, 800)),
                               CCSoundAction::create("water pour.mp3", 1.2f, 0)}),
                   eng::fadeOut(0.5), eng::call([this] {
                       afterPour();
                       makeDue(kSyrup);
                   })})}));
    water_->runAction(
        eng::seq({eng::delay(0.5), eng::spawn({eng::fadeIn(1.2), eng::scaleTo(1.0, AverageScale())})}));
    // The stream rises from 459 to 767, the same 308 as the jug's way from 492 to 800, and also in
    // 1.0 s. The voice follows at 0.7 + 1.0 + 1.3 = 3.0 s.
    waterPour_->runAction(
        eng::seq({pourStream(waterPour_.get(), 0.7, design(354, 459), design(354, 767), 1.0), eng::delay(1.3),
                  playVoice(kitchen(), "Add some syrup too.mp3")}));
}

void KitchenMixing::pourSyrup() {
    tools_[kSyrup].dragged->runAction(eng::spawn(
        {eng::rotateTo(0.3, 0), eng::seq({eng::moveTo(0.3, design(478, 515)),
                                          eng::spawn({eng::moveTo(1.0, design(478, 860)),
                                                      CCSoundAction::create("syrup pour.mp3", 1.5f, 0)}),
                                          eng::fadeOut(0.5), eng::call([this] {
                                              afterPour();
                                              makeDue(kSugarSpoon);
                                          })})}));
    syrupLiquid_->runAction(eng::seq({eng::delay(0.3), eng::fadeIn(1.2)}));
    // The stream starts 80 below the dragged syrup and rises by the same 345 design units in the
    // same second, so it keeps its distance all the way up.
    eng::Vec2 from{378 * POSX(), 515 * POSY() - 80}, to{378 * POSX(), 860 * POSY() - 80};
    syrupPour_->runAction(eng::seq({pourStream(syrupPour_.get(), 0.3, from, to, 1.0), eng::delay(1.8),
                                    playVoice(kitchen(), "And a spoon of sugar too.mp3")}));
}

void KitchenMixing::pourSugar() {
    tools_[kSugarSpoon].dragged->runAction(eng::spawn(
        {eng::rotateTo(0.3, 0), eng::seq({eng::moveTo(0.3, design(475, 561)),
                                          eng::moveTo(1.0, design(475, 842)), eng::fadeOut(0.5)})}));
    // The sugar on the spoon fades from 0.3 to 1.3 s, while the spoon rises and the sugar in the
    // plate appears. No makeDue follows here: the flavour button is opaque already and just has to
    // slide onto the screen.
    spoonSugar_->runAction(
        eng::seq({eng::delay(0.3), eng::fadeOut(1.0), eng::call([this] {
                      afterPour();
                      eng::Sprite* button = tools_[kFlavourButton].icon.get();
                      button->runAction(eng::seq({slideTo(0.3, slot(kFlavourButton)), eng::call([this] {
                                                      kitchen().hintLayer()->BlinkHint(
                                                          slot(kFlavourButton), HintAnimation::kHintForever);
                                                  })}));
                  })}));
    sugar_->runAction(eng::seq({eng::delay(0.3), eng::fadeIn(1.2)}));
    sugarPour_->runAction(pourStream(sugarPour_.get(), 0.3, design(390, 501), design(390, 782), 1.0));
    kitchen().background()->runAction(
        eng::seq({eng::delay(0.3), CCSoundAction::create("Sugar pour.mp3", 0.6f, 0),
                  CCSoundAction::create("Sugar pour.mp3", 0.6f, 0), eng::delay(1.0),
                  playVoice(kitchen(), "Add you favourite flavour.mp3")}));
}

void KitchenMixing::pourFlavour(int cup) {
    // The tilt, the four shakes and the fade take 0.5 + 4 x 0.2 + 0.5 = 1.8 s, the same as the
    // delay on the background below. If one changes, the other should follow, or the next cup
    // comes due too early or too late.
    tools_[cup].dragged->runAction(
        eng::seq({eng::spawn({eng::moveTo(0.5, design(480, 700)), eng::rotateTo(0.5, -45)}),
                  eng::rotateTo(0.2, -25), eng::rotateTo(0.2, -45), eng::rotateTo(0.2, -25),
                  eng::rotateTo(0.2, -45), eng::fadeOut(0.5), eng::call([this] { afterPour(); })}));
    eng::ParticleSystem* stream = fruitPour_.get();
    auto drip = [this, stream] {
        stream->resetSystem();
        kitchen().playEffect("flavour pour.mp3");
    };
    // The three cups share this stream. It starts at 0.7 s, starts again at 1.1 s and is parked at
    // 1.3 s, before the next cup comes due at 1.8 s, so two cups never need it at once.
    fruitPour_->runAction(
        eng::seq({eng::delay(0.7), eng::make<eng::Place>(design(390, 700)), eng::call(drip), eng::delay(0.4),
                  eng::call(drip), eng::delay(0.2), eng::call([stream] { stream->stopSystem(); }), park()}));
    eng::Ptr<eng::FiniteTimeAction> then;
    if (cup < kLastCup) {
        then = eng::call([this, cup] { makeDue(cup + 1); });
    } else {
        then =
            eng::seq({eng::call([this] {
                          mixingSpoon_->runAction(eng::easeBackOut(eng::moveBy(0.5, {-500 * POSX(), 0})));
                      }),
                      eng::delay(1.0), playVoice(kitchen(), "Mix it properly with the help of spoon.mp3")});
    }
    kitchen().background()->runAction(eng::seq({eng::delay(1.8), then}));
}

// ---- autoplay -----------------------------------------------------------------------------------

bool KitchenMixing::autoplayPlay(Hands& hands) {
    if (isMixed())
        return true; // the stove comes by itself
    if (popup_->getNumberOfRunningActions() > 0)
        return true;
    if (isPopupOpen()) {
        hands.tapOn(choices_[1 + hands.pick(6)].get());
        return true;
    }
    for (int k = kJug; k <= kLastCup; ++k) {
        eng::Sprite* icon = tools_[k].icon.get();
        // The first icon that passes is the due tool, since poured ones are hidden and later ones
        // are dimmed or off the screen. Comparing with the slot also skips an icon that is still
        // sliding, which a drag aimed at its present place could miss.
        if (!canPick(k) || icon->getPosition() != slot(k))
            continue;
        if (k == kFlavourButton) {
            hands.tapOn(icon);
            return true;
        }
        // Now and then a child lets go beside the plate and the tool flies home.
        eng::Vec2 target = plate_->getPosition();
        if (hands.makesMistake())
            target = target + eng::Vec2(0, 260 * POSY());
        hands.drag(Hands::centreOf(icon), Hands::onScreen(&kitchen().layer(), target), 0.6);
        return true;
    }
    autoplayStir(hands);
    return true; // a pour runs, or the next tool is on its way
}

void KitchenMixing::autoplayStir(Hands& hands) {
    // The spoon waits at rest beyond the right edge before the last cup is poured and goes back
    // there after mixing, so standing still is not enough: it must also be on the screen.
    bool spoonHere = mixingSpoon_->getNumberOfRunningActions() == 0 &&
                     mixingSpoon_->getPositionX() < kDesignShortSide * POSX();
    if (!spoonHere)
        return;
    eng::Vec2 middle = plate_->getPosition();
    eng::Vec2 left = middle + eng::Vec2(-60 * POSX(), 0),
              right = middle + eng::Vec2(140 * POSX(), 20 * POSY());
    // The strokes alternate between 60 left and 140 right of the plate's middle. With POSX() at 1
    // the left end stays inside the 80 that touchMoved allows, so both ends count as stirring.
    eng::Vec2 to = stirFromLeft_ ? right : left;
    stirFromLeft_ = !stirFromLeft_;
    hands.drag(Hands::centreOf(mixingSpoon_.get()), Hands::onScreen(&kitchen().layer(), to), 1.0);
}

std::unique_ptr<KitchenStep> makeMixingStep(Kitchen& kitchen) {
    // Only constructs the step; its sprites are null until build() has run.
    return std::make_unique<KitchenMixing>(kitchen);
}

} // namespace game
