#pragma once
// KitchenStep: one of the six steps of the candy kitchen (Phase8). Phase8 is the frame of every
// step: it builds the background, chooses the step by Phs8_View_Counter, dispatches the touches to it
// after the frame's tests, hides the level button while a tool is dragged and runs the step machine
// (goToStep). A step sees the kitchen only through Kitchen, the few things a step may do there; it
// builds its own sprites on the kitchen's layer and keeps its own rules and state, and it lives as long
// as its showing.
//
//   1 mixing (KitchenMixing.cpp)     2 the stove (KitchenStove.cpp)
//   3 the moulds (KitchenMoulds.cpp) 4 the fridge (KitchenFridge.cpp)
//   5 colouring (KitchenColouring.cpp) 6 decorating (KitchenDecoration.cpp)
#include "game/common/OneFingerDrag.h"
#include "game/common/TapToMove.h"
#include "game/effects/HintAnimation.h"

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

namespace game {

class Hands;
class KitchenStep;

// What a kitchen step may do in the kitchen.
class Kitchen {
  public:
    virtual ~Kitchen() = default;

    // Sounds: a sound effect (no loop) and its id; stopping one by that id.
    virtual int playEffect(const std::string& file) = 0;
    virtual void stopEffect(int effectId) = 0;
    // The hint hand; null while the kitchen has none.
    virtual HintAnimation* hintLayer() = 0;
    // The praise: the kitchen's praise voice (right) or a correction voice, the bursts and the level
    // button's pulse that end the kitchen.
    virtual void appreciation_Vocal(bool right) = 0;
    virtual void startSmallBurst(eng::Vec2 point) = 0;
    virtual void startCompletionBurst() = 0;
    virtual void startLevelButtonPulse() = 0;
    // The next step: Phs8_View_Counter = `next`; event delivery off unless `keepEventsOn`; after
    // `delay` the next showing.
    virtual void goToStep(int next, double delay, bool keepEventsOn = false) = 0;
    // Touches: the one finger that drags, the last touch's point in the layer's space and event
    // delivery off for a while.
    virtual OneFingerDrag& fingerDrag() = 0;
    virtual eng::Vec2 lastTouchPosition() const = 0;
    virtual void holdTouchesFor(float seconds) = 0;
    // The step's nodes: the kitchen's layer (the parent of the step's sprites, whose scheduler runs
    // the step's timers), its background and its level button.
    virtual eng::Layer& layer() = 0;
    virtual const eng::Layer& layer() const = 0;
    virtual eng::Sprite* background() = 0;
    virtual eng::Sprite* levelButton() = 0;
    // The step of the kitchen showing that this one replaces, while that is still on the screen (the
    // running scene during the fade between them); null otherwise.
    virtual KitchenStep* outgoingStep() = 0;
};

// The mixture colour of flavour 1 … 6 (a flavour outside is taken as 1).
eng::Color3B flavourColour(int flavour);
// The voice after choosing flavour 1 … 6; null for flavour 2, which has none.
const char* flavourVoice(int flavour);

class KitchenStep {
  public:
    // Added to the y of every tool slot.
    static constexpr float kSlotOffset = 20;

    explicit KitchenStep(Kitchen& kitchen) : kitchen_(kitchen) {}
    virtual ~KitchenStep() = default;
    KitchenStep(const KitchenStep&) = delete;
    KitchenStep& operator=(const KitchenStep&) = delete;

    // The step's sprites, on the kitchen's layer.
    virtual void build() = 0;
    // The step's touch rules; the kitchen's lastTouchPosition() holds the point in the layer's space.
    virtual void touchBegan(const eng::Touch& /*touch*/) {}
    virtual void touchMoved(const eng::Touch& /*touch*/) {}
    virtual void touchEnded(const eng::Touch& /*touch*/) {}
    // What the child drags now (0: nothing); the level button hides while it is not 0.
    virtual int selectedTool() const { return 0; }
    // The piece that drag holds, for tap-to-move; none for gestures (stirring, painting).
    virtual HeldPiece heldPiece() const { return {}; }
    // The autoplay's next move in this step; false when nothing is left to do but leave.
    virtual bool autoplayPlay(Hands& /*hands*/) { return false; }

  protected:
    Kitchen& kitchen() { return kitchen_; }
    const Kitchen& kitchen() const { return kitchen_; }

  private:
    Kitchen& kitchen_;
};

// The six steps, one file each.
std::unique_ptr<KitchenStep> makeMixingStep(Kitchen& kitchen);
std::unique_ptr<KitchenStep> makeStoveStep(Kitchen& kitchen);
std::unique_ptr<KitchenStep> makeMouldsStep(Kitchen& kitchen);
std::unique_ptr<KitchenStep> makeFridgeStep(Kitchen& kitchen);
std::unique_ptr<KitchenStep> makeColouringStep(Kitchen& kitchen);
std::unique_ptr<KitchenStep> makeDecorationStep(Kitchen& kitchen);

} // namespace game
