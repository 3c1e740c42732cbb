#include "game/painting/CCSpriteFloodFill.h"

#include "game/common/Layout.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {

namespace {
constexpr const char* kLogTag = "Painter";
constexpr const char* kBrushPicture = "Pencil_Brush.png";
constexpr const char* kPencilSound = "Pencil.mp3";
constexpr float kOutOfSight = 100000;

constexpr eng::Color4B kOutlineLight{255, 255, 255, 255};
constexpr eng::Color4B kOutlineDark{0, 0, 0, 255};
constexpr eng::Color4B kPaintableClear{255, 255, 255, 0};
constexpr eng::Color4B kBoundaryClear{0, 0, 0, 0};
constexpr eng::Color4B kFirstBrushColour{255, 50, 50, 255};

double now() {
    return eng::Engine::get().director().getTime();
}

// A size in whole pixels: truncated, and 0 for anything not positive.
int wholePixels(float extent) {
    if (!(extent >= 1))
        return 0;
    return static_cast<int>(std::min(extent, 1.0e6f));
}

eng::Vec2 centreOf(const eng::Node& node) {
    eng::Size size = node.getContentSize();
    return {size.width / 2, size.height / 2};
}
} // namespace

eng::Ptr<CCSpriteFloodFill> CCSpriteFloodFill::create() {
    auto painter = eng::make<CCSpriteFloodFill>();
    return painter->init() ? painter : nullptr;
}

bool CCSpriteFloodFill::init() {
    if (!eng::Layer::init())
        return false;
    soundGateOpen_ = true;
    mode_ = kBrushMode;
    eng::log::info(kLogTag, "BRUSHCREATE===0");

    brushSprite_ = eng::Sprite::create(kBrushPicture);
    brushSprite_->setPosition(0, 0);
    brushSprite_->setAnchorPoint({0, 0});
    // Only its size matters: it is measured for the footprint and never shown.
    brushSprite_->setVisible(false);
    addChild(brushSprite_, -1);
    eng::log::info(kLogTag, "BRUSHCREATE===1");
    brushSprite_->setScale(kBrushScale);
    Get_BrushData();

    auto listener = eng::make<eng::TouchListener>();
    listener->onTouchBegan = [this](const eng::Touch& touch) { return onTouchesBegan(touch); };
    listener->onTouchMoved = [this](const eng::Touch& touch) { onTouchesMoved(touch); };
    listener->onTouchEnded = [this](const eng::Touch& touch) { onTouchesEnded(touch); };
    listener->onTouchCancelled = [this](const eng::Touch& touch) { onTouchesEnded(touch); };
    addListener(listener);
    return true;
}

void CCSpriteFloodFill::Get_BrushData() {
    brushSize_ = brushSprite_ ? brushSprite_->getBoundingBox().size : eng::Size{};
    footprint_ = painting::rectangleFootprint(brushSize_);
}

// ---- picture analysis ------------------------------------------------------------------------------

void CCSpriteFloodFill::createTexture(const eng::Ptr<eng::Sprite>& sprite, const std::string& pictureName,
                                      const std::string& overlayName) {
    analysisTargetCreated_ = false;
    eng::Size measured = sprite ? sprite->getContentSize() : eng::Size{};
    int measuredWidth = wholePixels(measured.width);
    int measuredHeight = wholePixels(measured.height);
    width_ = std::min(measuredWidth, painting::kGridColumns);
    height_ = std::min(measuredHeight, painting::kGridRows);
    if (width_ < measuredWidth || height_ < measuredHeight)
        eng::log::warn(kLogTag, "picture ", pictureName, " of ", measuredWidth, "x", measuredHeight,
                       " is larger than the ", painting::kGridColumns, "x", painting::kGridRows,
                       " grid; only its lower-left ", width_, "x", height_, " is painted");
    pictureName_ = pictureName;
    overlayName_ = overlayName;
    if (sprite) {
        sprite->setPosition(0, 0);
        sprite->setAnchorPoint({0, 0});
        sprite->setFlippedY(true);
        sprite->setVisible(false);
    }

    pictureSprite_ = makePictureSprite(pictureName, overlayName);
    pictureBox_ = pictureSprite_->getBoundingBox();
    currentColour_ = kFirstBrushColour;
    if (width_ == 0 || height_ == 0) {
        eng::log::warn(kLogTag, "nothing to paint: the measured picture is empty");
        putOutOfSight(pictureSprite_.get());
        putOutOfSight(sprite.get());
        return;
    }

    eng::RenderTexture& target = analysisTarget();
    target.setPosition(centreOf(*pictureSprite_));
    std::vector<uint8_t> pixels = renderPicture(target, *pictureSprite_);
    if (classify(pixels, kOutlineDark, kOutlineLight) && showPaint(std::move(pixels))) {
        paintTexture_->apply();
    } else {
        eng::log::error(kLogTag, "cannot read back the picture ", pictureName, "; nothing to paint");
        width_ = height_ = 0;
    }

    putOutOfSight(pictureSprite_.get());
    putOutOfSight(sprite.get());
    putOutOfSight(&target);
    overlaySprite_->setVisible(false);
}

void CCSpriteFloodFill::Change_Picture(const std::string& pictureName, const std::string& overlayName,
                                       eng::Color4B /*colour*/) {
    pictureSprite_ = makePictureSprite(pictureName, overlayName);
    pictureSprite_->setScale(POSX(), POSY());
    eng::RenderTexture& target = analysisTarget();
    target.setPosition(centreOf(*pictureSprite_));
    if (paintTexture_ && width_ > 0 && height_ > 0) {
        std::vector<uint8_t> pixels = renderPicture(target, *pictureSprite_);
        if (classify(pixels, kBoundaryClear, kPaintableClear) &&
            paintTexture_->replaceData(std::move(pixels)))
            paintTexture_->apply();
        else
            eng::log::error(kLogTag, "cannot read back the picture ", pictureName);
    }

    putOutOfSight(&target);
    putOutOfSight(pictureSprite_.get());
    putOutOfSight(overlaySprite_.get());
}

eng::RenderTexture& CCSpriteFloodFill::analysisTarget() {
    if (!analysisTargetCreated_ || !analysisTarget_) {
        analysisTarget_ = eng::RenderTexture::create(std::max(1, width_), std::max(1, height_));
        analysisTargetCreated_ = true;
    }
    return *analysisTarget_;
}

eng::Ptr<eng::Sprite> CCSpriteFloodFill::makePictureSprite(const std::string& pictureName,
                                                           const std::string& overlayName) {
    if (pictureSprite_)
        pictureSprite_->removeFromParent();
    auto picture = eng::Sprite::create(pictureName);
    picture->setPosition(0, 0);
    picture->setAnchorPoint({0, 0});
    addChild(picture);
    overlaySprite_ = eng::Sprite::create(overlayName);
    overlaySprite_->setPosition(centreOf(*picture));
    picture->addChild(overlaySprite_);
    return picture;
}

std::vector<uint8_t> CCSpriteFloodFill::renderPicture(eng::RenderTexture& target,
                                                      eng::Sprite& picture) const {
    eng::Scene* scene = eng::Engine::get().director().getRunningScene();
    float sceneScaleY = scene ? scene->getScaleY() : 1;
    if (scene)
        scene->setScaleY(1);

    target.clear({0, 0, 0, 0});
    target.begin();
    target.visit(picture);
    target.end();

    if (scene)
        scene->setScaleY(sceneScaleY);
    std::vector<uint8_t> pixels = target.readPixels();
    // The target reads top row first; the cells want the picture's bottom row first. Reversing the rows
    // here gives what drawing the picture upside down would, without the renderer's slow mirrored path.
    size_t rowBytes = static_cast<size_t>(target.getPixelsWide()) * 4;
    size_t rows = rowBytes > 0 ? pixels.size() / rowBytes : 0;
    for (size_t top = 0, bottom = rows; top + 1 < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>((bottom - 1) * rowBytes));
    return pixels;
}

bool CCSpriteFloodFill::classify(std::vector<uint8_t>& pixels, eng::Color4B boundary,
                                 eng::Color4B paintable) {
    if (pixels.size() < static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4)
        return false;
    // In strips of 16 columns, row by row: each pass touches one cache line per column of each grid
    // (their cells run down the columns) and one of the pixels per row.
    constexpr int kStrip = 16;
    for (int x0 = 0; x0 < width_; x0 += kStrip) {
        int x1 = std::min(x0 + kStrip, width_);
        for (int y = 0; y < height_; ++y) {
            uint8_t* p =
                &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x0)) * 4];
            for (int x = x0; x < x1; ++x, p += 4) {
                const eng::Color4B& colour =
                    painting::isDarkPixel({p[0], p[1], p[2], p[3]}) ? boundary : paintable;
                fillMap_.column(x)[y] = colour;
                initialMap_.column(x)[y] = colour;
                std::memcpy(p, &colour, sizeof colour);
            }
        }
    }
    return true;
}

bool CCSpriteFloodFill::showPaint(std::vector<uint8_t>&& pixels) {
    auto texture = CCTexture2DMutable::create();
    eng::Size size{static_cast<float>(width_), static_cast<float>(height_)};
    if (!texture->initWithData(std::move(pixels), eng::PixelFormat::RGBA8888, static_cast<unsigned>(width_),
                               static_cast<unsigned>(height_), size))
        return false;
    paintTexture_ = texture;
    if (!paintSprite_) {
        paintSprite_ = eng::Sprite::createWithTexture(paintTexture_->getTexture());
        paintSprite_->setPosition(0, 0);
        paintSprite_->setAnchorPoint({0, 0});
        paintSprite_->setBlendMode(eng::BlendMode::Premultiplied);
        paintSprite_->setFlippedY(true);
        addChild(paintSprite_);
    } else {
        paintSprite_->setTexture(paintTexture_->getTexture());
    }
    return true;
}

void CCSpriteFloodFill::putOutOfSight(eng::Node* node) {
    if (!node)
        return;
    node->setVisible(false);
    node->setPosition(kOutOfSight, kOutOfSight);
}

eng::Color4B CCSpriteFloodFill::fillColourAt(int x, int y) const {
    return isInsidePicture(x, y) ? fillMap_.at(x, y) : eng::Color4B{0, 0, 0, 0};
}

eng::Color4B CCSpriteFloodFill::initialColourAt(int x, int y) const {
    return isInsidePicture(x, y) ? initialMap_.at(x, y) : eng::Color4B{0, 0, 0, 0};
}

// ---- touches ---------------------------------------------------------------------------------------

bool CCSpriteFloodFill::onTouchesBegan(const eng::Touch& touch) {
    touchPoint_ = convertToNodeSpace(touch.getLocation());
    if (!brushEnabled_) {
        previousTouchPoint_ = touchPoint_;
        lastTouchPoint_ = touchPoint_;
    }
    return true;
}

void CCSpriteFloodFill::onTouchesMoved(const eng::Touch& touch) {
    touchPoint_ = convertToNodeSpace(touch.getLocation());
    previousTouchPoint_ = convertToNodeSpace(touch.getPreviousLocation());
    if (mode_ != kBrushMode || !brushEnabled_)
        return;
    lastTouchPoint_ = touchPoint_;
    painting::forEachStrokeSample(previousTouchPoint_, lastTouchPoint_, [this](eng::Vec2 sample) {
        updatePencilSound();
        brushOrigin_ = sample - eng::Vec2(brushSize_.width / 2, brushSize_.height / 2);
        stampBrushAt(brushOrigin_);
    });
    previousTouchPoint_ = lastTouchPoint_;
    if (paintTexture_)
        paintTexture_->apply();
}

void CCSpriteFloodFill::onTouchesEnded(const eng::Touch& touch) {
    touchPoint_ = convertToNodeSpace(touch.getLocation());
    stopStrokeEffect();
}

void CCSpriteFloodFill::stampBrushAt(eng::Vec2 origin) {
    if (!paintTexture_)
        return;
    // Cells are found by truncation toward zero, so an origin just left of or below 0 still paints
    // column or row 0; the float tests come first so that no far-away point is ever converted.
    auto columnOf = [](float coordinate, int limit) {
        return coordinate > -1 && coordinate < static_cast<float>(limit) ? static_cast<int>(coordinate) : -1;
    };
    for (int i = 0; i < footprint_.columnCount; ++i) {
        int u = columnOf(origin.x + static_cast<float>(i), width_);
        if (u < 0)
            continue;
        int first = footprint_.firstRow[static_cast<size_t>(i)];
        int end = first + footprint_.rowCount[static_cast<size_t>(i)];
        for (int j = first; j < end; ++j) {
            int v = columnOf(origin.y + static_cast<float>(j), height_);
            if (v < 0 || initialMap_.at(u, v).r == 0 || painting::sameRgb(fillMap_.at(u, v), currentColour_))
                continue;
            fillMap_.set(u, v, currentColour_);
            paintTexture_->setPixelAt({static_cast<float>(u), static_cast<float>(v)}, currentColour_);
        }
    }
}

// ---- pencil sound ----------------------------------------------------------------------------------

void CCSpriteFloodFill::updatePencilSound() {
    if (!isSoundGateOpen())
        return;
    if (eng::Rect(touchPoint_.x, touchPoint_.y, 1, 1).intersectsRect(pictureBox_)) {
        strokeEffectId_ = eng::Engine::get().audio().playEffect(kPencilSound);
        soundGateOpen_ = false;
        soundGateOpensAt_ = now() + kSoundGateSeconds;
    } else {
        stopStrokeEffect();
    }
}

bool CCSpriteFloodFill::isSoundGateOpen() {
    if (!soundGateOpen_ && now() >= soundGateOpensAt_)
        sound_mange();
    return soundGateOpen_;
}

void CCSpriteFloodFill::stopStrokeEffect() {
    if (strokeEffectId_ == 0)
        return;
    eng::Engine::get().audio().stopEffect(strokeEffectId_);
    strokeEffectId_ = 0;
}

} // namespace game
