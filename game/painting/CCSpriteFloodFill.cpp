/*
 * Lets a finger colour a picture without painting over its dark outlines. createTexture draws the
 * picture with its overlay into a render target, reads the pixels back and sorts each into
 * boundary or paintable, filling two grids and the texture on screen. A moving touch is cut into
 * samples, and each sample stamps the brush footprint into the fill grid and the texture, with the
 * initial grid as the mask. Change_Picture sorts another picture into the same grids and texture,
 * so createTexture has to come first.
 */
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

// In both pairs of colours the boundary has red 0 and the paintable cells red 255. stampBrushAt
// tells them apart by red alone, so a new pair must keep this.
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
    // Written as a negated test so that NaN gives 0 too. The cap below keeps the conversion to int
    // in range: 768.7 becomes 768, 0.9 becomes 0.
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
    // The scale has to be set before Get_BrushData, which measures the bounding box; measured
    // earlier, the footprint would have the size of the unscaled picture.
    brushSprite_->setScale(kBrushScale);
    Get_BrushData();

    auto listener = eng::make<eng::TouchListener>();
    listener->onTouchBegan = [this](const eng::Touch& touch) { return onTouchesBegan(touch); };
    listener->onTouchMoved = [this](const eng::Touch& touch) { onTouchesMoved(touch); };
    listener->onTouchEnded = [this](const eng::Touch& touch) { onTouchesEnded(touch); };
    // A cancelled touch ends like a lifted one, otherwise the pencil sound would not be stopped.
    listener->onTouchCancelled = [this](const eng::Touch& touch) { onTouchesEnded(touch); };
    addListener(listener);
    return true;
}

void CCSpriteFloodFill::Get_BrushData() {
    // The size and the footprint are always renewed together: onTouchesMoved centres the brush by
    // brushSize_ and stampBrushAt paints by footprint_.
    brushSize_ = brushSprite_ ? brushSprite_->getBoundingBox().size : eng::Size{};
    footprint_ = painting::rectangleFootprint(brushSize_);
}

// ---- picture analysis ------------------------------------------------------------------------------

void CCSpriteFloodFill::createTexture(const eng::Ptr<eng::Sprite>& sprite, const std::string& pictureName,
                                      const std::string& overlayName) {
    // The painted size comes from `sprite`, not from the picture named by pictureName. A null
    // sprite counts as 0 by 0 and ends in the early return below.
    eng::Size measured = sprite ? sprite->getContentSize() : eng::Size{};
    int measuredWidth = wholePixels(measured.width);
    int measuredHeight = wholePixels(measured.height);
    // Cells beyond the grids cannot be stored, so a larger picture is cut to the grid size here,
    // and the later loops can rely on width_ and height_.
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
    // Taken while the picture still stands at the origin; putOutOfSight moves it far away later.
    // updatePencilSound tests the finger against this box.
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
    renderPicture(target, *pictureSprite_);
    std::vector<uint8_t> pixels = target.readPixels();
    // The order matters: classify sorts the pixels in place and fills the grids, then showPaint
    // takes the vector over. If classify fails, showPaint is not called.
    if (classify(pixels.data(), pixels.size(), kOutlineDark, kOutlineLight) && showPaint(std::move(pixels))) {
        paintTexture_->apply();
    } else {
        eng::log::error(kLogTag, "cannot read back the picture ", pictureName, "; nothing to paint");
        // With the size at 0, a later Change_Picture skips its analysis.
        width_ = height_ = 0;
    }

    putOutOfSight(pictureSprite_.get());
    putOutOfSight(sprite.get());
    putOutOfSight(&target);
    overlaySprite_->setVisible(false);
}

// Sorts another picture at the size createTexture settled. The grids and the paint are
// overwritten, so all strokes so far are lost; the brush colour stays. The colour parameter is
// ignored.
void CCSpriteFloodFill::Change_Picture(const std::string& pictureName, const std::string& overlayName,
                                       eng::Color4B /*colour*/) {
    pictureSprite_ = makePictureSprite(pictureName, overlayName);
    pictureSprite_->setScale(POSX(), POSY());
    eng::RenderTexture& target = analysisTarget();
    target.setPosition(centreOf(*pictureSprite_));
    if (paintTexture_ && width_ > 0 && height_ > 0) {
        // The read-back writes width_ * height_ * 4 bytes straight into the texture's buffer, so
        // the buffer must exist and have exactly these dimensions. For 768 by 1024 that is 3145728
        // bytes.
        bool paintFits = paintTexture_->hasPixelData() &&
                         paintTexture_->getPixelsWide() == static_cast<unsigned>(width_) &&
                         paintTexture_->getPixelsHigh() == static_cast<unsigned>(height_);
        if (paintFits)
            renderPicture(target, *pictureSprite_);
        // The picture is read back straight into the paint and sorted there.
        size_t paintBytes = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
        uint8_t* paint = paintFits ? paintTexture_->pixelsToRewrite() : nullptr;
        // The buffer holds the raw picture between the two calls; apply waits until classify has
        // turned it into cells.
        if (paint && target.readPixelsInto(paint, paintBytes) &&
            classify(paint, paintBytes, kBoundaryClear, kPaintableClear))
            paintTexture_->apply();
        else
            eng::log::error(kLogTag, "cannot read back the picture ", pictureName);
    }

    putOutOfSight(&target);
    putOutOfSight(pictureSprite_.get());
    putOutOfSight(overlaySprite_.get());
}

eng::RenderTexture& CCSpriteFloodFill::analysisTarget() {
    // At least 1 by 1, because Change_Picture asks for the target even when the size is 0. The
    // target is kept and made anew only when the size changes.
    int wide = std::max(1, width_), high = std::max(1, height_);
    if (!analysisTarget_ || analysisTarget_->getPixelsWide() != wide ||
        analysisTarget_->getPixelsHigh() != high)
        analysisTarget_ = eng::RenderTexture::create(wide, high);
    return *analysisTarget_;
}

eng::Ptr<eng::Sprite> CCSpriteFloodFill::makePictureSprite(const std::string& pictureName,
                                                           const std::string& overlayName) {
    // The old overlay is a child of the old picture and leaves with it. Both callers store the
    // returned sprite in pictureSprite_, which is what the next call removes.
    if (pictureSprite_)
        pictureSprite_->removeFromParent();
    auto picture = eng::Sprite::create(pictureName);
    picture->setPosition(0, 0);
    picture->setAnchorPoint({0, 0});
    addChild(picture);
    overlaySprite_ = eng::Sprite::create(overlayName);
    overlaySprite_->setPosition(centreOf(*picture));
    // As a child the overlay is drawn whenever the picture is visited, so its dark lines become
    // boundaries as well.
    picture->addChild(overlaySprite_);
    return picture;
}

void CCSpriteFloodFill::renderPicture(eng::RenderTexture& target, eng::Sprite& picture) const {
    eng::Scene* scene = eng::Engine::get().director().getRunningScene();
    float sceneScaleY = scene ? scene->getScaleY() : 1;
    // The running scene's vertical scale is put at 1 for this drawing and restored afterwards, so
    // it takes no part in what is read back.
    if (scene)
        scene->setScaleY(1);

    // The target is reused, so without clearing, an earlier picture would remain wherever the new
    // one is transparent.
    target.clear({0, 0, 0, 0});
    target.begin();
    target.visit(picture);
    target.end();

    if (scene)
        scene->setScaleY(sceneScaleY);
}

namespace {
// One row of pixels into cells: `in` and `out` are the same row or rows that do not overlap.
void sortRow(const uint8_t* in, uint8_t* out, size_t width, uint32_t boundary, uint32_t paintable) {
    for (size_t x = 0; x < width; ++x, in += 4, out += 4) {
        // All four bytes are read before the cell is written, which is why a row can be sorted
        // onto itself.
        uint32_t cell = painting::isDarkPixel({in[0], in[1], in[2], in[3]}) ? boundary : paintable;
        std::memcpy(out, &cell, sizeof cell);
    }
}
} // namespace

// Turns pixels into cells in place, flips the rows and copies the result into both grids. It
// returns false before changing anything if the buffer is null or too small.
bool CCSpriteFloodFill::classify(uint8_t* pixels, size_t size, eng::Color4B boundary,
                                 eng::Color4B paintable) {
    auto width = static_cast<size_t>(width_), height = static_cast<size_t>(height_);
    size_t rowBytes = width * 4;
    if (!pixels || size < rowBytes * height)
        return false;
    uint32_t boundaryWord = 0, paintableWord = 0;
    // The colours are copied byte for byte into words, so a cell can be written in one go and its
    // bytes keep the order of Color4B on any machine.
    std::memcpy(&boundaryWord, &boundary, sizeof boundaryWord);
    std::memcpy(&paintableWord, &paintable, sizeof paintableWord);
    // The target reads top row first and the cells want the bottom row first: each row and its mirror
    // are sorted into each other's place (drawing the picture upside down would take the renderer's slow
    // mirrored path).
    std::vector<uint8_t> row(rowBytes);
    // Half the rows, rounded up, reach every pair. With height 4, rows 0 and 3, then 1 and 2
    // change places; with height 5, row 2 is its own mirror and is sorted where it lies.
    for (size_t y = 0; y < (height + 1) / 2; ++y) {
        uint8_t* top = pixels + y * rowBytes;
        uint8_t* mirror = pixels + (height - 1 - y) * rowBytes;
        if (top == mirror) {
            sortRow(top, top, width, boundaryWord, paintableWord);
            continue;
        }
        // The sorted top row waits in the spare row, because sorting the mirror into its place
        // overwrites it.
        sortRow(top, row.data(), width, boundaryWord, paintableWord);
        sortRow(mirror, top, width, boundaryWord, paintableWord);
        std::memcpy(mirror, row.data(), rowBytes);
    }
    // The grids' cells run down the columns: written one column at a time, they are written in long
    // runs, which the memory takes far faster than a few cells in each of many columns.
    for (int x = 0; x < width_; ++x) {
        // Both grids start equal. Strokes change only fillMap_; initialMap_ stays as the mask of
        // what may be painted.
        eng::Color4B* fill = fillMap_.column(x);
        eng::Color4B* initial = initialMap_.column(x);
        const uint8_t* cell = pixels + static_cast<size_t>(x) * 4;
        for (size_t y = 0; y < height; ++y, cell += rowBytes) {
            std::memcpy(&fill[y], cell, sizeof(eng::Color4B));
            std::memcpy(&initial[y], cell, sizeof(eng::Color4B));
        }
    }
    return true;
}

// Takes the cells over as a new paint texture. paintTexture_ is replaced only once the new one is
// initialised, so a failure leaves the old paint in place. The sprite is created once and later
// only gets the new texture.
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
        // With the corner at the layer's origin and no scale, cell (u, v) lies at layer point (u,
        // v); stampBrushAt relies on this when it uses touch coordinates as cell indexes.
        paintSprite_->setAnchorPoint({0, 0});
        paintSprite_->setBlendMode(eng::BlendMode::Premultiplied);
        // The cells are stored bottom row first, so the sprite is flipped to show them upright.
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
    // Outside the picture the answer equals kBoundaryClear, so after Change_Picture a caller
    // cannot tell an outside point from an outline.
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
    // A fast finger moves many cells between two events, so the brush is stamped at samples along
    // the way and not just at the end point.
    painting::forEachStrokeSample(previousTouchPoint_, lastTouchPoint_, [this](eng::Vec2 sample) {
        updatePencilSound();
        // The sample is the brush's centre and stampBrushAt wants its lower-left corner: with a
        // brush of 40 by 40, sample (100, 200) gives origin (80, 180).
        brushOrigin_ = sample - eng::Vec2(brushSize_.width / 2, brushSize_.height / 2);
        stampBrushAt(brushOrigin_);
    });
    previousTouchPoint_ = lastTouchPoint_;
    // Once per move event, after all samples, not once per stamp.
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
        // Two footprint columns can land on one cell: from origin.x -0.5, columns 0 and 1 give
        // -0.5 and 0.5, both cell 0. The second finds the cells already coloured and skips them.
        int u = columnOf(origin.x + static_cast<float>(i), width_);
        if (u < 0)
            continue;
        // Each footprint column is one unbroken run of rows, from firstRow for rowCount rows.
        int first = footprint_.firstRow[static_cast<size_t>(i)];
        int end = first + footprint_.rowCount[static_cast<size_t>(i)];
        for (int j = first; j < end; ++j) {
            int v = columnOf(origin.y + static_cast<float>(j), height_);
            // The outline test reads initialMap_, not fillMap_: a cell painted in a colour with
            // red 0, such as pure blue, would otherwise count as outline and could not be painted
            // again.
            if (v < 0 || initialMap_.at(u, v).r == 0 || painting::sameRgb(fillMap_.at(u, v), currentColour_))
                continue;
            // Grid and texture are written together. The colour test above looks only at the grid,
            // so a cell changed there alone would be skipped later and never show its colour.
            fillMap_.set(u, v, currentColour_);
            paintTexture_->setPixelAt({static_cast<float>(u), static_cast<float>(v)}, currentColour_);
        }
    }
}

// ---- pencil sound ----------------------------------------------------------------------------------

void CCSpriteFloodFill::updatePencilSound() {
    // Called for each sample of a stroke; the gate keeps that from starting a new sound every
    // time. While it is closed nothing happens, not even the stop for a finger that has left the
    // picture.
    if (!isSoundGateOpen())
        return;
    // The finger counts as a box of 1 by 1, since the test needs two rectangles. It uses the touch
    // point of the event, not the sample.
    if (eng::Rect(touchPoint_.x, touchPoint_.y, 1, 1).intersectsRect(pictureBox_)) {
        strokeEffectId_ = eng::Engine::get().audio().playEffect(kPencilSound);
        soundGateOpen_ = false;
        soundGateOpensAt_ = now() + kSoundGateSeconds;
    } else {
        stopStrokeEffect();
    }
}

bool CCSpriteFloodFill::isSoundGateOpen() {
    // No timer opens the gate: once the time is reached, the next question calls sound_mange
    // before the answer is given.
    if (!soundGateOpen_ && now() >= soundGateOpensAt_)
        sound_mange();
    return soundGateOpen_;
}

void CCSpriteFloodFill::stopStrokeEffect() {
    // An id of 0 means no stroke sound is held. It is reset after stopping, so a second call does
    // nothing.
    if (strokeEffectId_ == 0)
        return;
    eng::Engine::get().audio().stopEffect(strokeEffectId_);
    strokeEffectId_ = 0;
}

} // namespace game
