// Kitchen step 6: dressing the candy with a face.
#include "game/app/GameState.h"
#include "game/common/GameLayer.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/KitchenCandy.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

// Lets the player dress the candy from the previous step with hair, mouth, nose and eyes. build()
// stacks the stick, the candy picture and the hidden face parts on one layer, and sets up two
// sliding panels that take turns on the screen. A tap on a category sets currentKind_ and brings
// in the item panel; a tap on an item there goes to putOn(), which changes the matching face part
// and notes the choice in chosen_. Once each kind has a choice, celebrate() runs a single time and
// readies the level button.
constexpr const char* kLogTag = "Kitchen";
// The opacity is also the arrow's state: touchBegan() accepts an arrow at exactly this value, and
// autoplay reads it to find the arrow that turns the page.
constexpr uint8_t kArrowActive = 255;
constexpr uint8_t kArrowInactive = 150;
constexpr float kPanelShown = 100;   // design x of a panel on the screen
constexpr float kPanelHidden = -500; // ... and outside it
// As long as the slower of the two panel slides (0.5 s in, 0.3 s out), so no touch lands on a
// panel still on its way.
constexpr float kPanelChangeSeconds = 0.5f;
constexpr float kPutOnSeconds = 0.2f;
constexpr double kCelebrationSeconds = 2.0;

// Kinds count from 1, so the row of a kind is kKinds[kind - 1]. The burst offsets are added to the
// part's position as they are, without the screen scale.
struct Kind {
    const char* itemFormat;     // the item panel's picture of item %d
    const char* facePartFormat; // the face part's picture of item %d
    const char* categoryButton;
    float partX, partY; // design place of the face part on the candy (y before the inset)
    float newBurstY;    // burst offset when an item is newly put on
    float againBurstY;  // ... and when it is put on again
};

// Kinds 1 … 4; the face parts are made in the order mouth, nose, eyes, hair, so the hair is on top.
constexpr Kind kKinds[KitchenDecoration::kKindCount] = {
    {"Phs8_Step4_Hair_Panel%d.png", "Phs8_Step4_Hair_Move%d.png", "Phs8_Step4_Panel_Button2.png", 498, 652,
     100, 20},
    {"Phs8_Step4_Mouth_Panel%d.png", "Phs8_Step4_Mouth_Move%d.png", "Phs8_Step4_Panel_Button3.png", 503, 667,
     -200, -40},
    {"Phs8_Step4_Nose_Panel%d.png", "Phs8_Step4_Nose_Move%d.png", "Phs8_Step4_Panel_Button4.png", 499, 656,
     -90, -20},
    {"Phs8_Step4_Eye_Panel%d.png", "Phs8_Step4_Eye_Move%d.png", "Phs8_Step4_Panel_Button5.png", 498, 661, 0,
     0},
};
// Affects the drawing order alone: faceParts_ is still filled at kind - 1, so the hair, made last,
// sits at index 0.
constexpr int kFacePartOrder[] = {2, 3, 4, 1};

// Local places in the panels (children of a sprite keep scale 1).
constexpr eng::Vec2 kCategoryPlaces[KitchenDecoration::kKindCount] = {
    {98, 750}, {98, 550}, {98, 350}, {98, 150}};
// Both pages share these five places: item 6 gives (6 - 1) % 5 = 0 and lands where item 1 is.
constexpr eng::Vec2 kItemPlaces[KitchenDecoration::kItemsPerPage] = {
    {97, 730}, {94, 590}, {97, 450}, {97, 310}, {97, 170}};

// Ends at scale 1, so it suits panel children, whose resting scale is 1; a sprite scaled to the
// screen would be left at the wrong size.
eng::Ptr<eng::FiniteTimeAction> bounceInPanel() {
    return eng::seq({eng::scaleTo(0.1, 1.1f), eng::scaleTo(0.1, 1.0f)});
}

// The anchor at the bottom edge makes the layer rise from below instead of swelling from its
// middle. It stays flat for 0.5 s, overshoots to 1.1 and settles at 1 after a full second.
void growUp(eng::Layer& layer) {
    layer.setAnchorPoint({0.5f, 0});
    layer.setScaleY(0);
    layer.runAction(eng::seq({eng::delay(0.5), eng::scaleTo(0.3, 1, 1.1f), eng::scaleTo(0.2, 1, 1)}));
}

// The colouring step this showing follows, while it is still on the screen and has taken the candy.
KitchenColouring* handingOverColouring(Kitchen& kitchen) {
    // The cast gives null when there is no outgoing step or it is of another type; candyPicture()
    // then falls back to the file in the data folder.
    auto* colouring = dynamic_cast<KitchenColouring*>(kitchen.outgoingStep());
    return colouring && colouring->savedCandy().taken ? colouring : nullptr;
}

} // namespace

// Needs a kind from 1 to kKindCount, since it indexes the table directly. Kind 1 with k = 3 gives
// "Phs8_Step4_Hair_Panel3.png".
std::string KitchenDecoration::itemPicture(int kind, int k) {
    char file[48];
    std::snprintf(file, sizeof file, kKinds[kind - 1].itemFormat, k);
    return file;
}

// Same numbering as itemPicture(), so item k in the panel and part k on the candy belong together.
std::string KitchenDecoration::facePartPicture(int kind, int k) {
    char file[48];
    std::snprintf(file, sizeof file, kKinds[kind - 1].facePartFormat, k);
    return file;
}

// This visit's candy: the file the colouring step has just written, read fresh from the disk (never a
// picture kept from an earlier visit), or its pixels when the file could not be written.
eng::Ptr<eng::Texture> KitchenDecoration::candyPicture() {
    KitchenColouring* colouring = handingOverColouring(kitchen());
    // finishSaving() is called before the file is opened, and its result decides between the file
    // and the pixels in memory.
    if (colouring && !colouring->finishSaving().written) {
        const SavedCandy& saved = colouring->savedCandy();
        fromMemory_ = true;
        return eng::Texture::createFromPixels(saved.rgba.data(), saved.width, saved.height);
    }
    const std::string& folder = eng::Engine::get().dataDir();
    std::string path = colouring ? colouring->savedCandy().path : folder + "/" + kCandyPictureFile;
    // With no data folder no file is tried and the result is null. That is logged, not fatal, as
    // build() copes with a missing picture.
    eng::Ptr<eng::Texture> picture = folder.empty() ? nullptr : eng::Texture::createFromFile(path);
    if (!picture)
        eng::log::error(kLogTag, "no candy picture at ", path);
    return picture;
}

// The candy layer is built from back to front, then the panels. The category panel starts at its
// shown place and the item panel at its hidden one, the same two places the slides move between.
void KitchenDecoration::build() {
    Kitchen& k = kitchen();
    const float sx = POSX(), sy = POSY();

    candyLayer_ = eng::Layer::create();
    k.layer().addChild(candyLayer_, 5);
    growUp(*candyLayer_);
    stick_ =
        createSprite(candyLayer_.get(), "Phs8_Step4_Candy_Part1.png", eng::Vec2(476 * sx, 0 * sy - I5_Width));
    stick_->setAnchorPoint({0.5f, 0});
    eng::Ptr<eng::Texture> picture = candyPicture();
    // An empty sprite takes the place of a missing picture, so the calls below have an object to
    // work on and the step can still be played.
    picture_ = picture ? eng::Sprite::createWithTexture(picture) : eng::make<eng::Sprite>();
    picture_->setPosition(design(384, 512));
    picture_->setScale(sx, sy);
    candyLayer_->addChild(picture_);
    for (int kind : kFacePartOrder) {
        const Kind& facts = kKinds[kind - 1];
        eng::Ptr<eng::Sprite>& part = faceParts_[static_cast<size_t>(kind - 1)];
        // The picture of item 1 is just a starting texture; the part stays hidden until putOn()
        // gives it the chosen one.
        part = createSprite(candyLayer_.get(), facePartPicture(kind, 1),
                            eng::Vec2(facts.partX * sx, facts.partY * sy - I5_Width));
        part->setVisible(false);
    }

    categoryPanel_ = createSprite(&k.layer(), "Phs8_Step4_Panel.png", design(100, 465), 5);
    for (int kind = 1; kind <= kKindCount; ++kind)
        categoryButtons_[static_cast<size_t>(kind - 1)] =
            createSprite(categoryPanel_.get(), kKinds[kind - 1].categoryButton, kCategoryPlaces[kind - 1]);

    itemPanel_ = createSprite(&k.layer(), "Phs8_Step4_Panel.png", design(kPanelHidden, 465), 5);
    for (int i = 1; i <= kItemCount; ++i) {
        eng::Ptr<eng::Sprite>& it = items_[static_cast<size_t>(i - 1)];
        it = createSprite(itemPanel_.get(), itemPicture(1, i), kItemPlaces[(i - 1) % kItemsPerPage]);
        // Scale 0 marks an item as being on the page not shown. Touches, page turning and autoplay
        // all read the page from this scale, so there is no separate page number to keep in step.
        if (i > kItemsPerPage)
            it->setScale(0);
    }
    lowerArrow_ = createSprite(itemPanel_.get(), "Phs8_Panel_Next.png", eng::Vec2(90, 30));
    upperArrow_ = createSprite(itemPanel_.get(), "Phs8_Panel_Prev.png", eng::Vec2(90, 855));
    // The first page is showing, so there is nothing to go back to yet.
    upperArrow_->setOpacity(kArrowInactive);
    closeButton_ = createSprite(itemPanel_.get(), "Setting_Close.png", eng::Vec2(230, 850));

    k.background()->runAction(
        eng::seq({eng::delay(0.5), eng::call([this] { kitchen().playEffect("This looks delicious.mp3"); })}));
}

// Goes from the kitchen layer through world space into the panel's own space, where the bounding
// boxes of its children live. Hit tests therefore stay right wherever the panel has slid to.
eng::Vec2 KitchenDecoration::inPanel(const eng::Sprite* panel) const {
    eng::Vec2 world = kitchen().layer().convertToWorldSpace(kitchen().lastTouchPosition());
    return panel->convertToNodeSpace(world);
}

// The arrows and the close button are tried first; a touch that hits none of them is tested
// against the categories and then the items.
void KitchenDecoration::touchBegan(const eng::Touch& /*touch*/) {
    eng::Vec2 inItems = inPanel(itemPanel_.get());
    auto readyArrow = [&](const eng::Sprite* arrow) {
        return arrow->getBoundingBox().containsPoint(inItems) && isReady(arrow) &&
               arrow->getOpacity() == kArrowActive;
    };
    if (readyArrow(lowerArrow_.get())) {
        flipItemPage(lowerArrow_.get(), upperArrow_.get());
    } else if (readyArrow(upperArrow_.get())) {
        flipItemPage(upperArrow_.get(), lowerArrow_.get());
    } else if (closeButton_->getBoundingBox().containsPoint(inItems) && isReady(closeButton_.get())) {
        closeItemPanel();
    } else {
        eng::Vec2 inCategories = inPanel(categoryPanel_.get());
        for (int kind = 1; kind <= kKindCount; ++kind) {
            if (categoryButton(kind)->getBoundingBox().containsPoint(inCategories)) {
                openItemPanel(kind);
                break;
            }
        }
        // The item panel may still be outside the screen here; then no item is hit.
        for (int i = 1; i <= kItemCount; ++i) {
            eng::Sprite* it = item(i);
            // The scale test skips the item of the other page that shares this place.
            if (it->getBoundingBox().containsPoint(inItems) && it->getScaleX() > 0) {
                putOn(i);
                break;
            }
        }
        // openItemPanel() and putOn() set their own touch holds, so the hold below is for the
        // arrows and the close button.
        return;
    }
    kitchen().holdTouchesFor(kPanelChangeSeconds);
}

// Items 1–5 and 6–10 change places.
void KitchenDecoration::flipItemPage(eng::Sprite* arrow, eng::Sprite* other) {
    TapSound();
    arrow->runAction(bounceInPanel());
    for (const eng::Ptr<eng::Sprite>& it : items_) {
        // The old scale tells which way an item goes: hidden ones wait 0.1 s and grow while the
        // others shrink in that 0.1 s, so two items never fill one place together.
        bool wasHidden = it->getScaleX() <= 0;
        // A bounce still running would fight the new action over the scale and could leave a
        // hidden item visible.
        it->stopAllActions();
        if (wasHidden)
            it->runAction(eng::seq({eng::delay(0.1), eng::scaleTo(0.1, 1.0f)}));
        else
            it->runAction(eng::scaleTo(0.1, 0));
    }
    arrow->setOpacity(kArrowInactive);
    other->setOpacity(kArrowActive);
}

// Moves the panels in x and keeps their y. currentKind_ keeps its value, so a panel's place, not
// the kind, tells whether the items are showing.
void KitchenDecoration::closeItemPanel() {
    TapSound();
    closeButton_->runAction(bounceInPanel());
    itemPanel_->runAction(eng::moveTo(0.3, {kPanelHidden * POSX(), itemPanel_->getPositionY()}));
    categoryPanel_->runAction(eng::moveTo(0.5, {kPanelShown * POSX(), categoryPanel_->getPositionY()}));
}

// Reuses the one item panel for all kinds: the pictures are swapped and the page goes back to the
// first, whatever page was left open before.
void KitchenDecoration::openItemPanel(int kind) {
    TapSound();
    categoryButton(kind)->runAction(bounceInPanel());
    itemPanel_->runAction(eng::moveTo(0.5, {kPanelShown * POSX(), itemPanel_->getPositionY()}));
    categoryPanel_->runAction(eng::moveTo(0.3, {kPanelHidden * POSX(), categoryPanel_->getPositionY()}));
    currentKind_ = kind;
    for (int i = 1; i <= kItemCount; ++i) {
        eng::Sprite* it = item(i);
        // A scaling action left from a page turn or bounce would overwrite the scale set below.
        it->stopAllActions();
        it->setTexture(itemPicture(kind, i));
        it->setScale(i <= kItemsPerPage ? 1.0f : 0.0f);
    }
    lowerArrow_->setOpacity(kArrowActive);
    upperArrow_->setOpacity(kArrowInactive);
    kitchen().holdTouchesFor(kPanelChangeSeconds);
}

// A new item changes the picture and shows the part; the item already chosen toggles it. Tapping
// item 3 three times puts it on, takes it off and puts it on again, which makes repeatCount_ 1.
// Two more taps make it 2 and bring praise, as each second return does. A different item sets the
// count back to 0.
void KitchenDecoration::putOn(int k) {
    if (currentKind_ < 1)
        return; // no kind chosen yet: the items are not offered
    TapSound();
    item(k)->runAction(bounceInPanel());
    const int kind = currentKind_;
    const Kind& facts = kKinds[kind - 1];
    eng::Sprite* part = facePart(kind);
    // A reference, so the assignment further down writes into chosen_ itself.
    int& chosen = chosen_[static_cast<size_t>(kind - 1)];
    if (k == chosen) {
        if (!part->isVisible()) {
            ++repeatCount_;
            part->setVisible(true);
            kitchen().startSmallBurst(part->getPosition() + eng::Vec2(0, facts.againBurstY));
            if (repeatCount_ % 2 == 0)
                kitchen().appreciation_Vocal(true);
        } else {
            part->setVisible(false);
        }
    } else {
        part->setTexture(facePartPicture(kind, k));
        kitchen().startSmallBurst(part->getPosition() + eng::Vec2(0, facts.newBurstY));
        part->setVisible(true);
        kitchen().appreciation_Vocal(true);
        repeatCount_ = 0;
    }
    chosen = k;

    // A part that was taken off keeps its number in chosen_ and still counts towards completion.
    bool everyKind = std::all_of(chosen_.begin(), chosen_.end(), [](int c) { return c > 0; });
    if (everyKind && !completed_)
        celebrate();
    else
        kitchen().holdTouchesFor(kPutOnSeconds);
}

// Touches are switched off for the two seconds of the burst and come back in the callback,
// together with the level button. The two calls must stay paired, or the screen would stay deaf.
void KitchenDecoration::celebrate() {
    completed_ = true;
    Kitchen& k = kitchen();
    GameLayer::Touch_Disable();
    k.startCompletionBurst();
    k.layer().runAction(eng::seq({eng::delay(kCelebrationSeconds), eng::call([&k] {
                                      GameLayer::Touch_Enable();
                                      k.levelButton()->setTag(0);
                                      k.startLevelButtonPulse();
                                  })}));
}

// ---- autoplay --------------------------------------------------------------------------------------

// An item of every kind, in the order hair, mouth, nose, eyes; the hair is taken off and put on again.
bool KitchenDecoration::autoplayPlay(Hands& hands) {
    if (completed_)
        return false;
    // Waits for panels, candy and items to come to rest, since a tap aimed at a moving sprite
    // could miss.
    bool moving =
        itemPanel_->getNumberOfRunningActions() > 0 || categoryPanel_->getNumberOfRunningActions() > 0 ||
        candyLayer_->getNumberOfRunningActions() > 0 ||
        std::any_of(items_.begin(), items_.end(),
                    [](const eng::Ptr<eng::Sprite>& it) { return it->getNumberOfRunningActions() > 0; });
    if (moving) {
        hands.rest(0.1);
        return true;
    }
    int kind = 1;
    // Stops at the first kind without a choice, but stays with the hair while toggles are left.
    while (kind <= kKindCount && chosen_[static_cast<size_t>(kind - 1)] > 0 &&
           !(kind == 1 && autoplayToggles_ > 0))
        ++kind;
    if (kind > kKindCount) {
        hands.rest(0.1);
        return true;
    }
    bool panelShown = itemPanel_->getPositionX() > 0;
    if (currentKind_ != kind || !panelShown) {
        // Changing kind takes two calls: the first closes the open panel, the next taps the
        // category.
        hands.tapOn(panelShown ? closeButton_.get() : categoryButton(kind));
        return true;
    }
    // The pick is kept per kind, with 0 meaning none yet. Otherwise each call could aim at another
    // item and the page turning might not settle.
    int& wanted = autoplayItem_[static_cast<size_t>(kind - 1)];
    if (wanted == 0)
        wanted = 1 + hands.pick(kItemCount);
    eng::Sprite* it = item(wanted);
    if (it->getScaleX() <= 0) {
        hands.tapOn(lowerArrow_->getOpacity() == kArrowActive ? lowerArrow_.get() : upperArrow_.get());
        return true;
    }
    // Counts just the taps that repeat the chosen hair, not the first one. With two left, one tap
    // takes it off and the next puts it back.
    if (kind == 1 && chosen_[0] == wanted)
        --autoplayToggles_;
    hands.tapOn(it);
    return true;
}

std::unique_ptr<KitchenStep> makeDecorationStep(Kitchen& kitchen) {
    return std::make_unique<KitchenDecoration>(kitchen);
}

} // namespace game
