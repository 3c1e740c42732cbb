#pragma once
// CCSpriteFloodFill: a layer on which the child colours a picture with a brush that follows the finger.
//
// The picture is analysed into a grid of cells, one per pixel (PaintGrid.h): a dark pixel is a boundary
// that the brush never paints. The paint lies in a mutable texture shown by a sprite at the layer's
// origin, row 0 at the bottom, so cell (x, y) is the layer's point (x, y). Each move of the finger stamps
// the brush footprint every 4 units along its way and uploads the paint once for the whole event.
// While the finger strokes over the picture, the pencil sound starts at most once per 0.39 s of the
// Director's time; a stroke sampled outside the picture (once the gate is open) and a lifted finger stop it.
//
// Use: create(), createTexture(...) then Change_Picture(...), setBrushEnabled(true), change_color(...);
// the painter reacts to touches by itself through its own listener, which does not swallow them.
// A picture larger than the grid is analysed and painted only in its lower-left 1100 × 770 pixels.
#include "game/painting/CCTexture2DMutable.h"
#include "game/painting/PaintGrid.h"

#include "engine/core/Node.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace game {

class CCSpriteFloodFill : public eng::Layer {
  public:
    // The mode in which brush strokes are allowed.
    static constexpr int kBrushMode = 2;
    static constexpr float kBrushScale = 0.3f;
    // The pencil sound starts at most once in this many seconds.
    static constexpr double kSoundGateSeconds = 0.39;

    // Creation and init in one; null when the layer cannot be set up.
    static eng::Ptr<CCSpriteFloodFill> create();
    bool init() override;

    // Analyses the picture `pictureName` (with `overlayName` drawn over it) at the size of `sprite`, which
    // is only measured: the paint shows the light parts white and the boundaries black.
    void createTexture(const eng::Ptr<eng::Sprite>& sprite, const std::string& pictureName,
                       const std::string& overlayName);
    // Analyses the picture again for painting: the paint becomes fully transparent, the light cells
    // paintable and the dark cells boundaries. The colour argument is not used.
    void Change_Picture(const std::string& pictureName, const std::string& overlayName, eng::Color4B colour);
    // The colour the brush paints from now on.
    void change_color(eng::Color4B colour) { currentColour_ = colour; }

    void setBrushEnabled(bool enabled) { brushEnabled_ = enabled; }
    bool isBrushEnabled() const { return brushEnabled_; }
    void setMode(int mode) { mode_ = mode; }
    int getMode() const { return mode_; }

    // Measures the brush sprite and sets the footprint to the cells under it.
    void Get_BrushData();
    // Opens the sound gate again.
    void sound_mange() { soundGateOpen_ = true; }

    bool onTouchesBegan(const eng::Touch& touch);
    void onTouchesMoved(const eng::Touch& touch);
    void onTouchesEnded(const eng::Touch& touch);

    // ---- state, for the kitchen and for tests ---------------------------------------------------------
    int getPictureWidth() const { return width_; }
    int getPictureHeight() const { return height_; }
    eng::Rect getPictureBox() const { return pictureBox_; }
    eng::Color4B getCurrentColour() const { return currentColour_; }
    // Cells outside the picture read as (0, 0, 0, 0).
    eng::Color4B fillColourAt(int x, int y) const;
    eng::Color4B initialColourAt(int x, int y) const;
    const painting::BrushFootprint& getBrushFootprint() const { return footprint_; }
    const eng::Ptr<CCTexture2DMutable>& getPaintTexture() const { return paintTexture_; }
    eng::Sprite* getPaintSprite() const { return paintSprite_.get(); }

  private:
    bool isInsidePicture(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
    // Draws the picture sprite (with its children) at scale 1 into `target`, which holds its lower-left
    // part.
    void renderPicture(eng::RenderTexture& target, eng::Sprite& picture) const;
    // The target pictures are drawn into for analysis, of the picture's size: kept while the size holds.
    eng::RenderTexture& analysisTarget();
    eng::Ptr<eng::Sprite> makePictureSprite(const std::string& pictureName, const std::string& overlayName);
    // Sorts every cell into boundary or paintable by its pixel, read back from the target (top row first),
    // sets both grids, and turns the pixels in place into the cells' colours with the picture's bottom row
    // first. False, with nothing changed, when the `size` bytes do not cover the picture.
    bool classify(uint8_t* pixels, size_t size, eng::Color4B boundary, eng::Color4B paintable);
    // Makes `pixels` the paint: a new paint texture shown by the paint sprite (made on first use).
    bool showPaint(std::vector<uint8_t>&& pixels);
    void stampBrushAt(eng::Vec2 origin);
    void updatePencilSound();
    bool isSoundGateOpen();
    void stopStrokeEffect();
    static void putOutOfSight(eng::Node* node);

    int width_ = 0, height_ = 0;
    std::string pictureName_, overlayName_;
    painting::CellGrid fillMap_;
    painting::CellGrid initialMap_;
    eng::Ptr<CCTexture2DMutable> paintTexture_;
    eng::Ptr<eng::Sprite> paintSprite_;
    eng::Ptr<eng::Sprite> pictureSprite_;
    eng::Ptr<eng::Sprite> overlaySprite_;
    eng::Ptr<eng::Sprite> measuredSprite_;
    eng::Rect pictureBox_;
    eng::Color4B currentColour_{0, 0, 0, 0};

    eng::Ptr<eng::Sprite> brushSprite_;
    painting::BrushFootprint footprint_;
    eng::Size brushSize_;
    eng::Vec2 brushOrigin_;

    eng::Vec2 touchPoint_, previousTouchPoint_, lastTouchPoint_;
    int mode_ = 0;
    bool brushEnabled_ = false;

    bool soundGateOpen_ = false;
    double soundGateOpensAt_ = 0;
    int strokeEffectId_ = 0; // 0: no pencil sound to stop

    eng::Ptr<eng::RenderTexture> analysisTarget_;
};

} // namespace game
