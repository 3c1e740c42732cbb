// Kitchen step 5: colouring the candy, and saving its picture.
#include "game/app/GameState.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/KitchenCandy.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

constexpr const char* kLogTag = "Kitchen";
constexpr const char* kStick = "Phs8_Step4_Candy_Part1.png";
constexpr const char* kBody = "Phs8_Step4_Candy_Part2.png";
constexpr const char* kOutline = "Phs8_Step4_Candy_Part3.png";
constexpr uint8_t kArrowActive = 255;
constexpr uint8_t kArrowInactive = 150;

// Brush colours of swatches 1 … 6: the flavour colours.
constexpr eng::Color4B kSwatchColours[KitchenColouring::kSwatchCount] = {
    {67, 34, 93, 255},    {152, 206, 86, 255}, {206, 100, 59, 255},
    {251, 247, 104, 255}, {217, 87, 76, 255},  {206, 100, 59, 255},
};
// Design y of the three swatches of a page, top to bottom.
constexpr float kSwatchY[KitchenColouring::kSwatchesPerPage] = {735, 450, 175};

eng::Ptr<eng::FiniteTimeAction> bounce(float sx, float sy) {
    return eng::seq({eng::scaleTo(0.1, 1.1f * sx, 1.1f * sy), eng::scaleTo(0.1, sx, sy)});
}

// The candy grows up from the bottom: it waits, overshoots a little and settles.
void growUp(eng::Layer& layer) {
    layer.setAnchorPoint({0.5f, 0});
    layer.setScaleY(0);
    layer.runAction(eng::seq({eng::delay(0.5), eng::scaleTo(0.3, 1, 1.1f), eng::scaleTo(0.2, 1, 1)}));
}

bool isShown(const eng::Sprite& swatch) {
    return swatch.getScaleX() > 0;
}

// Render-texture pixels are premultiplied by alpha; a PNG keeps its colours straight.
void unpremultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 0 || a == 255)
            continue;
        for (size_t c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<uint8_t>(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
}

} // namespace

eng::Color4B KitchenColouring::swatchColour(int swatch) {
    return kSwatchColours[std::clamp(swatch, 1, kSwatchCount) - 1];
}

void KitchenColouring::build() {
    Kitchen& k = kitchen();
    const float sx = POSX(), sy = POSY();

    // The colour panel: swatches 1–3 on the first page, 4–6 waiting at scale 0.
    panel_ = createSprite(&k.layer(), "Phs8_Step4_Panel.png", design(100, 465), 5);
    for (int s = 1; s <= kSwatchCount; ++s) {
        char file[48];
        std::snprintf(file, sizeof file, "Phs8_Step4_Fruit_Flavor_Item%d.png", s);
        swatches_[static_cast<size_t>(s - 1)] =
            createSprite(&k.layer(), file, design(80, kSwatchY[(s - 1) % kSwatchesPerPage]), 5);
        if (s > kSwatchesPerPage)
            swatch(s)->setScale(0);
    }
    lowerArrow_ = createSprite(&k.layer(), "Phs8_Panel_Next.png", design(85, 48), 5);
    upperArrow_ = createSprite(&k.layer(), "Phs8_Panel_Prev.png", design(85, 875), 5);
    upperArrow_->setOpacity(kArrowInactive);
    nextButton_ = createSprite(&k.layer(), "Setting_Next.png", design(690, 900), 5);
    nextButton_->setVisible(false);
    float average = AverageScale();
    nextButton_->setScale(average);
    nextButton_->runAction(
        eng::repeatForever(eng::seq({eng::scaleTo(0.1, 1.1f * average), eng::scaleTo(0.1, average)})));

    // The candy: stick, tinted body, the painter over the body, the outline over the paint.
    candyLayer_ = eng::Layer::create();
    k.layer().addChild(candyLayer_, 0);
    growUp(*candyLayer_);
    stick_ = createSprite(candyLayer_.get(), kStick, eng::Vec2(476 * sx, 0 * sy - I5_Width));
    stick_->setAnchorPoint({0.5f, 0});
    body_ = createSprite(candyLayer_.get(), kBody, eng::Vec2(496 * sx, 650 * sy - I5_Width));
    body_->setColor(flavourColour(Phs8_Which_Fruit_Flavor));

    painter_ = CCSpriteFloodFill::create();
    if (painter_) {
        painter_->createTexture(eng::Sprite::create(kBody), kBody, kBody);
        painter_->Change_Picture(kBody, kBody, {255, 0, 0, 255});
        candyLayer_->addChild(painter_, 0);
        painter_->setBrushEnabled(true);
        painter_->change_color(swatchColour(1));
        painter_->setPosition(256 * sx, 323 * sy - I5_Width);
    }
    outline_ = createSprite(candyLayer_.get(), kOutline, eng::Vec2(496 * sx, 650 * sy - I5_Width), 2);

    selectedSwatch_ = 1;
    startSwatchPulse(1);
    // A hand wipes across the candy.
    if (HintAnimation* hint = k.hintLayer()) {
        eng::Vec2 from = design(395, 462), to = design(564, 695);
        hint->TwoWayHintAnimation(0.5f, from.x, from.y, to.x, to.y, HintAnimation::kHintForever, 1);
    }
}

void KitchenColouring::startSwatchPulse(int s) {
    const float sx = POSX(), sy = POSY();
    swatch(s)->runAction(
        eng::repeatForever(eng::seq({eng::scaleTo(0.2, 1.1f * sx, 1.1f * sy), eng::scaleTo(0.2, sx, sy)})));
}

bool KitchenColouring::isArrowReady(const eng::Sprite* arrow) const {
    return arrow->getBoundingBox().containsPoint(kitchen().lastTouchPosition()) &&
           arrow->getNumberOfRunningActions() == 0 && arrow->getOpacity() == kArrowActive;
}

// The shown page goes, the hidden one comes; the selected swatch pulses again when it comes back.
void KitchenColouring::flipPage() {
    const float sx = POSX(), sy = POSY();
    for (int s = 1; s <= kSwatchCount; ++s) {
        eng::Sprite* sw = swatch(s);
        bool wasHidden = !isShown(*sw);
        sw->stopAllActions();
        if (!wasHidden) {
            sw->runAction(eng::scaleTo(0.1, 0));
            continue;
        }
        if (s == selectedSwatch_)
            sw->runAction(eng::seq(
                {eng::delay(0.1), eng::scaleTo(0.1, sx, sy), eng::call([this, s] { startSwatchPulse(s); })}));
        else
            sw->runAction(eng::seq({eng::delay(0.1), eng::scaleTo(0.1, sx, sy)}));
    }
}

void KitchenColouring::tapArrow(eng::Sprite* arrow, eng::Sprite* other) {
    TapSound();
    arrow->runAction(bounce(POSX(), POSY()));
    flipPage();
    arrow->setOpacity(kArrowInactive);
    other->setOpacity(kArrowActive);
}

void KitchenColouring::touchBegan(const eng::Touch& /*touch*/) {
    if (saved_.taken)
        return; // the candy is saved: step 6 is on its way
    eng::Vec2 point = kitchen().lastTouchPosition();
    if (isArrowReady(lowerArrow_.get())) {
        tapArrow(lowerArrow_.get(), upperArrow_.get());
        return;
    }
    if (isArrowReady(upperArrow_.get())) {
        tapArrow(upperArrow_.get(), lowerArrow_.get());
        return;
    }
    if (nextButton_->isVisible() && nextButton_->getBoundingBox().containsPoint(point)) {
        saveCandyPicture();
        openDecoration();
        return;
    }
    for (int s = 1; s <= kSwatchCount; ++s) {
        eng::Sprite* sw = swatch(s);
        if (!sw->getBoundingBox().containsPoint(point) || sw->getNumberOfRunningActions() > 0 ||
            !isShown(*sw))
            continue;
        TapSound();
        for (const eng::Ptr<eng::Sprite>& each : swatches_) {
            each->stopAllActions();
            if (isShown(*each))
                each->setScale(POSX(), POSY());
        }
        selectedSwatch_ = s;
        startSwatchPulse(s);
        if (painter_)
            painter_->change_color(swatchColour(s));
        return;
    }
}

void KitchenColouring::touchMoved(const eng::Touch& /*touch*/) {
    if (!body_->getBoundingBox().containsPoint(kitchen().lastTouchPosition()))
        return;
    if (HintAnimation* hint = kitchen().hintLayer())
        hint->HideHint();
    if (strokeCount_++ >= kMovesForNext - 1)
        nextButton_->setVisible(true);
}

// ---- the saved picture -----------------------------------------------------------------------------

std::vector<uint8_t> KitchenColouring::renderCandy(int width, int height) {
    auto target = eng::RenderTexture::create(width, height);
    target->setPosition(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    // The target draws the candy layer with the layer's own transform only: the kitchen's squeeze on
    // tall screens never reaches the picture, which is what the step 6 layer squeezes again.
    stick_->setVisible(false);
    target->clear({0, 0, 0, 0});
    target->begin();
    target->visit(*candyLayer_);
    target->end();
    stick_->setVisible(true);
    return target->readPixels();
}

void KitchenColouring::saveCandyPicture() {
    TapSound();
    eng::Size window = eng::Engine::get().director().getWinSize();
    int width = static_cast<int>(window.width), height = static_cast<int>(window.height);
    saved_ = SavedCandy{};
    writeReported_ = false;
    saved_.taken = true;
    saved_.width = width;
    saved_.height = height;
    saved_.rgba = renderCandy(width, height);
    unpremultiply(saved_.rgba);

    const std::string& folder = eng::Engine::get().dataDir();
    if (folder.empty()) {
        eng::log::error(kLogTag, "no data folder: ", kCandyPictureFile, " is kept in memory only");
        return;
    }
    saved_.path = folder + "/" + kCandyPictureFile;
    if (saved_.rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        eng::log::error(kLogTag, "the candy could not be drawn; ", kCandyPictureFile, " is not saved");
        return;
    }
    // Written beside the file and renamed over it: an earlier picture is replaced whole or not at all.
    // Step 6 waits for it; when it failed, step 6 shows the pixels kept here.
    writer_.start(saved_.path, saved_.rgba, width, height);
}

const SavedCandy& KitchenColouring::finishSaving() {
    if (!writer_.isStarted() || writeReported_)
        return saved_;
    writeReported_ = true;
    const std::string& failure = writer_.wait();
    saved_.written = failure.empty();
    if (!saved_.written)
        eng::log::error(kLogTag, failure);
    return saved_;
}

void KitchenColouring::openDecoration() {
    const float average = AverageScale();
    nextButton_->stopAllActions();
    nextButton_->runAction(bounce(average, average));
    // Touches stay on while the button bounces; this step ignores them once the candy is saved.
    kitchen().goToStep(6, 0.2, /*keepEventsOn*/ true);
}

// ---- autoplay --------------------------------------------------------------------------------------

namespace {
// The autoplay paints the body in rows from the bottom up, a band of rows per colour.
constexpr int kAutoplayRows = 21;
constexpr int kAutoplayColours[] = {2, 4, 5};
constexpr int kRowsPerColour = 7;
} // namespace

bool KitchenColouring::autoplayPlay(Hands& hands) {
    if (saved_.taken || candyLayer_->getNumberOfRunningActions() > 0) {
        hands.rest(0.1);
        return true;
    }
    if (autoplayRow_ >= kAutoplayRows) {
        if (nextButton_->isVisible()) {
            hands.tapOn(nextButton_.get());
        } else {
            autoplayRow_ = 0; // not enough yet: another coat
            hands.rest(0.1);
        }
        return true;
    }

    int wanted = kAutoplayColours[std::min(autoplayRow_ / kRowsPerColour, 2)];
    if (selectedSwatch_ != wanted) {
        eng::Sprite* sw = swatch(wanted);
        if (sw->getNumberOfRunningActions() > 0) {
            hands.rest(0.1);
        } else if (isShown(*sw)) {
            hands.tapOn(sw);
        } else {
            eng::Sprite* arrow =
                lowerArrow_->getOpacity() == kArrowActive ? lowerArrow_.get() : upperArrow_.get();
            if (arrow->getNumberOfRunningActions() > 0)
                hands.rest(0.1);
            else
                hands.tapOn(arrow);
        }
        return true;
    }

    // One row across the body, inside its oval, alternately rightwards and leftwards.
    eng::Rect box = body_->getBoundingBox();
    float halfHeight = box.size.height * 0.46f, halfWidth = box.size.width * 0.5f;
    float t = -1 + 2 * (static_cast<float>(autoplayRow_) + 0.5f) / kAutoplayRows;
    float across = halfWidth * std::sqrt(std::max(0.0f, 1 - t * t));
    eng::Vec2 centre{box.midX(), box.midY() + t * halfHeight};
    eng::Vec2 left = centre - eng::Vec2(across, 0), right = centre + eng::Vec2(across, 0);
    bool rightwards = autoplayRow_ % 2 == 0;
    hands.drag(Hands::onScreen(candyLayer_.get(), rightwards ? left : right),
               Hands::onScreen(candyLayer_.get(), rightwards ? right : left), 0.3);
    ++autoplayRow_;
    return true;
}

std::unique_ptr<KitchenStep> makeColouringStep(Kitchen& kitchen) {
    return std::make_unique<KitchenColouring>(kitchen);
}

} // namespace game
