#pragma once
// The last two steps of the candy kitchen: the child colours the candy (step 5) and dresses it with a
// face (step 6).
//
// Step 5 (KitchenColouring): the candy grows up from the bottom of the screen, its body tinted with the
// flavour colour. The painter lies over the body and under its outline, so only the light area takes
// paint. The colour panel offers six swatches on two pages of three; the selected swatch pulses, so a
// tap on it does nothing, and a swatch of the hidden page cannot be tapped. From the 100th move of the
// finger over the body on, the Next button shows; its tap saves the candy (without its stick) as
// "Phase8_Candy.png" in the data folder and opens step 6 while touches stay on.
//
// Step 6 (KitchenDecoration): the saved picture, read fresh from its file, stands on the stick. The
// category panel opens the item panel of a kind (hair, mouth, nose, eyes); putting an item on praises
// and bursts at the kind's place, the same item again takes it off and puts it back (praising every
// second time), and the first time every kind has an item the kitchen celebrates once: the level button
// then pulses and the child leaves through the pause popup. Decorating may go on.
//
// When the picture cannot be written, the log says why once and step 6 shows this visit's candy from
// the pixels kept in memory: an earlier visit's file never stands in for it.
#include "game/minigames/KitchenStep.h"
#include "game/painting/CCSpriteFloodFill.h"

#include "engine/core/Node.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <array>
#include <string>
#include <vector>

namespace game {

// The saved picture's file name in the data folder.
inline constexpr const char* kCandyPictureFile = "Phase8_Candy.png";

// What the Next button of step 5 made of the candy.
struct SavedCandy {
    bool taken = false;   // the candy has been rendered
    bool written = false; // ... and written to `path` (known once finishSaving() has run)
    std::string path;     // where it was (or would have been) written
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // the picture, straight alpha, top row first
};

class KitchenColouring final : public KitchenStep {
  public:
    static constexpr int kSwatchCount = 6;
    static constexpr int kSwatchesPerPage = 3;
    // The move event over the body that shows the Next button.
    static constexpr int kMovesForNext = 100;

    explicit KitchenColouring(Kitchen& kitchen) : KitchenStep(kitchen) {}
    void build() override;
    void touchBegan(const eng::Touch& touch) override;
    void touchMoved(const eng::Touch& touch) override;
    bool autoplayPlay(Hands& hands) override;

    // The brush colour of swatch 1 … 6.
    static eng::Color4B swatchColour(int swatch);

    // Renders the candy layer without its stick into a picture of the window's size and starts writing
    // it on a thread of its own, so the frame of the tap does not wait for the PNG.
    void saveCandyPicture();
    // Waits for the write (step 6 calls it before it reads the file), says once in the log when it
    // failed, and returns the saved candy with `written` known.
    const SavedCandy& finishSaving();

    // ---- state, for the kitchen and for tests --------------------------------------------------------
    eng::Layer* candyLayer() const { return candyLayer_.get(); }
    eng::Sprite* stick() const { return stick_.get(); }
    eng::Sprite* candyBody() const { return body_.get(); }
    eng::Sprite* candyOutline() const { return outline_.get(); }
    CCSpriteFloodFill* painter() const { return painter_.get(); }
    eng::Sprite* swatch(int k) const { return swatches_[static_cast<size_t>(k - 1)].get(); }
    eng::Sprite* lowerArrow() const { return lowerArrow_.get(); }
    eng::Sprite* upperArrow() const { return upperArrow_.get(); }
    eng::Sprite* nextButton() const { return nextButton_.get(); }
    int selectedSwatch() const { return selectedSwatch_; }
    int strokeCount() const { return strokeCount_; }
    const SavedCandy& savedCandy() const { return saved_; }

  private:
    void flipPage();
    void startSwatchPulse(int k);
    bool isArrowReady(const eng::Sprite* arrow) const;
    void tapArrow(eng::Sprite* arrow, eng::Sprite* other);
    void openDecoration();
    std::vector<uint8_t> renderCandy(int width, int height);

    eng::Ptr<eng::Layer> candyLayer_;
    eng::Ptr<eng::Sprite> stick_, body_, outline_;
    eng::Ptr<CCSpriteFloodFill> painter_;
    eng::Ptr<eng::Sprite> panel_;
    std::array<eng::Ptr<eng::Sprite>, kSwatchCount> swatches_;
    eng::Ptr<eng::Sprite> lowerArrow_, upperArrow_, nextButton_;
    int selectedSwatch_ = 1;
    int strokeCount_ = 0;
    SavedCandy saved_;
    eng::PngWriter writer_;
    bool writeReported_ = false;
    // The autoplay's next row of paint.
    int autoplayRow_ = 0;
};

class KitchenDecoration final : public KitchenStep {
  public:
    static constexpr int kKindCount = 4; // 1 hair, 2 mouth, 3 nose, 4 eyes
    static constexpr int kItemCount = 10;
    static constexpr int kItemsPerPage = 5;

    explicit KitchenDecoration(Kitchen& kitchen) : KitchenStep(kitchen) {}
    void build() override;
    void touchBegan(const eng::Touch& touch) override;
    bool autoplayPlay(Hands& hands) override;

    // The item panel picture and the face-part picture of item k of a kind.
    static std::string itemPicture(int kind, int k);
    static std::string facePartPicture(int kind, int k);

    // ---- state, for tests ----------------------------------------------------------------------------
    eng::Layer* candyLayer() const { return candyLayer_.get(); }
    eng::Sprite* stick() const { return stick_.get(); }
    eng::Sprite* savedPicture() const { return picture_.get(); }
    eng::Sprite* facePart(int kind) const { return faceParts_[static_cast<size_t>(kind - 1)].get(); }
    eng::Sprite* categoryPanel() const { return categoryPanel_.get(); }
    eng::Sprite* categoryButton(int kind) const {
        return categoryButtons_[static_cast<size_t>(kind - 1)].get();
    }
    eng::Sprite* itemPanel() const { return itemPanel_.get(); }
    eng::Sprite* item(int k) const { return items_[static_cast<size_t>(k - 1)].get(); }
    eng::Sprite* lowerArrow() const { return lowerArrow_.get(); }
    eng::Sprite* upperArrow() const { return upperArrow_.get(); }
    eng::Sprite* closeButton() const { return closeButton_.get(); }
    int currentKind() const { return currentKind_; }
    int chosenItem(int kind) const { return chosen_[static_cast<size_t>(kind - 1)]; }
    int repeatCount() const { return repeatCount_; }
    bool isCompleted() const { return completed_; }
    // Whether the picture came from the pixels of this visit's colouring rather than from the file.
    bool showsCandyFromMemory() const { return fromMemory_; }

  private:
    eng::Ptr<eng::Texture> candyPicture();
    // The touch point in the space of a panel (through the window's space).
    eng::Vec2 inPanel(const eng::Sprite* panel) const;
    static bool isReady(const eng::Sprite* button) { return button->getNumberOfRunningActions() == 0; }
    void flipItemPage(eng::Sprite* arrow, eng::Sprite* other);
    void closeItemPanel();
    void openItemPanel(int kind);
    void putOn(int k);
    void celebrate();

    eng::Ptr<eng::Layer> candyLayer_;
    eng::Ptr<eng::Sprite> stick_, picture_;
    std::array<eng::Ptr<eng::Sprite>, kKindCount> faceParts_;
    eng::Ptr<eng::Sprite> categoryPanel_, itemPanel_;
    std::array<eng::Ptr<eng::Sprite>, kKindCount> categoryButtons_;
    std::array<eng::Ptr<eng::Sprite>, kItemCount> items_;
    eng::Ptr<eng::Sprite> lowerArrow_, upperArrow_, closeButton_;
    int currentKind_ = 0;
    std::array<int, kKindCount> chosen_{};
    int repeatCount_ = 0;
    bool completed_ = false;
    bool fromMemory_ = false;
    // The autoplay's item for each kind (0: not drawn yet) and the taps left on the first one.
    std::array<int, kKindCount> autoplayItem_{};
    int autoplayToggles_ = 2;
};

} // namespace game
