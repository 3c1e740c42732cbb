#pragma once
// KitchenMixing: kitchen step 1. The child pours water (the jug), syrup and a spoon of sugar into the
// mixing plate, chooses a fruit flavour in a popup, pours it from three cups and stirs the mixture with
// the mixing spoon until it has the flavour's colour; then the stove (step 2) follows.
//
// The progress lives in the sprites themselves: a poured tool's icon stays hidden, a due tool's icon
// is fully opaque (a tool not yet due has opacity 200), the popup is open while its scale is above
// 0.5, and the mixture's opacity counts the stirring (2 per stirring event; 255 = mixed).
//
// Tools: 1 jug, 2 syrup, 3 sugar spoon, 4 the flavour button (tapped, never dragged), 5 … 7 the three
// flavour cups, 8 the mixing spoon. Tools 1 … 7 lie in the panel slots 1 … 7; a dragged tool is a
// sprite of its own that follows the finger and waits at the parking point while not in use.
#include "game/minigames/KitchenStep.h"

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

#include <array>

namespace game {

class KitchenMixing final : public KitchenStep {
  public:
    static constexpr int kJug = 1, kSyrup = 2, kSugarSpoon = 3, kFlavourButton = 4, kFirstCup = 5,
                         kLastCup = 7, kMixingSpoon = 8;
    static constexpr int kNotDueOpacity = 200;
    // One stirring event: the liquids turn by kStirDegrees; the mixture grows kMixtureStep more opaque
    // while it is below kMixtureStirredOpacity; the water fades by kWaterFadeStep (the syrup and the
    // sugar stay kWaterFadeStep below it) until it is below kWaterGoneOpacity, and from then on the
    // mixture has the flavour's colour. The next event after that finishes the mixing (255).
    static constexpr int kStirDegrees = 5;
    static constexpr int kMixtureStep = 2;
    static constexpr int kMixtureStirredOpacity = 251;
    static constexpr int kWaterFadeStep = 5;
    static constexpr int kWaterGoneOpacity = 6;
    // The mixing sound starts again at most this often while the child stirs.
    static constexpr double kStirSoundSeconds = 2.4;
    // Stirring counts only right of this distance left of the plate's middle.
    static constexpr float kStirLeftOfPlate = 80;

    explicit KitchenMixing(Kitchen& kitchen) : KitchenStep(kitchen) {}

    void build() override;
    void touchBegan(const eng::Touch& touch) override;
    void touchMoved(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    int selectedTool() const override { return selectedTool_; }
    HeldPiece heldPiece() const override;
    bool autoplayPlay(Hands& hands) override;

    // The panel slot of tool k (1 … 7), in the layer's space.
    static eng::Vec2 slot(int k);
    // Where a dragged tool waits while not in use.
    static eng::Vec2 parkingPoint();

    // The icon of tool k in the panel (k = 4: the flavour button) and its dragged sprite (k ≠ 4).
    eng::Sprite* toolIcon(int k) const { return tools_[k].icon.get(); }
    eng::Sprite* draggedTool(int k) const { return tools_[k].dragged.get(); }
    eng::Sprite* mixingSpoon() const { return mixingSpoon_.get(); }
    eng::Sprite* plate() const { return plate_.get(); }
    eng::Sprite* water() const { return water_.get(); }
    eng::Sprite* syrupLiquid() const { return syrupLiquid_.get(); }
    eng::Sprite* sugar() const { return sugar_.get(); }
    eng::Sprite* mixture() const { return mixture_.get(); }
    // The stream that tool k pours with (the cups share the flavour's stream).
    eng::ParticleSystem* pourStreamOf(int k) const;
    eng::Node* flavourPopup() const { return popup_.get(); }
    eng::Sprite* flavourChoice(int n) const { return choices_[n].get(); }
    bool isPopupOpen() const;
    bool isMixed() const;

  private:
    struct Tool {
        eng::Ptr<eng::Sprite> icon;
        eng::Ptr<eng::Sprite> dragged;
        bool pulses = false; // made due by a pour: it pulses while it waits
    };

    void buildPanel();
    void buildPlate();
    void buildDraggedTools();
    void buildPourParticles();
    void buildFlavourPopup();
    void startOpeningMotion();

    bool canPick(int k) const;
    void pickTool(int k, const eng::Touch& touch);
    void openFlavourPopup();
    void chooseFlavour(int flavour);
    void makeDue(int k);
    void flyBack(int k);
    void stir(eng::Vec2 point);
    void finishMixing();

    void pourWater();
    void pourSyrup();
    void pourSugar();
    void pourFlavour(int cup);
    void afterPour();
    // Moves a parked particle system along a pour: wait, jump to `from`, start it, move to `to` in
    // `seconds`, stop it and park it again.
    eng::Ptr<eng::FiniteTimeAction> pourStream(eng::ParticleSystem* stream, double wait, eng::Vec2 from,
                                               eng::Vec2 to, double seconds);

    // Strokes the mixing spoon across the plate, once it has come in.
    void autoplayStir(Hands& hands);

    std::array<Tool, 8> tools_;
    std::array<eng::Ptr<eng::Sprite>, 7> choices_;
    eng::Ptr<eng::Sprite> panel_, plate_, water_, syrupLiquid_, sugar_, mixture_, mixingSpoon_, spoonSugar_;
    eng::Ptr<eng::ParticleSystem> waterPour_, syrupPour_, sugarPour_, fruitPour_;
    eng::Ptr<eng::Layer> popup_;
    int selectedTool_ = 0;
    int mixingEffect_ = 0;
    bool stirFromLeft_ = true; // the autoplay's next stroke
};

} // namespace game
