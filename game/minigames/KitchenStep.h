#pragma once
// KitchenStep: one of the six steps of the candy kitchen (Phase8). Phase8 is the frame of every
// step: it builds the background, chooses the step by Phs8_View_Counter, dispatches the touches to it
// after the frame's tests, hides the level button while a tool is dragged and runs the step machine
// (goToStep). A step builds its own sprites on the kitchen's layer and keeps its own rules and state;
// it lives as long as its showing.
//
//   1 mixing (KitchenMixing.cpp)     2 the stove (KitchenStove.cpp)
//   3 the moulds (KitchenMoulds.cpp) 4 the fridge (KitchenFridge.cpp)
//   5 colouring (KitchenColouring.cpp) 6 decorating (KitchenDecoration.cpp)
#include "game/common/TapToMove.h"

#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <memory>

namespace game {

class Hands;
class Phase8;

class KitchenStep {
  public:
    explicit KitchenStep(Phase8& kitchen) : kitchen_(kitchen) {}
    virtual ~KitchenStep() = default;
    KitchenStep(const KitchenStep&) = delete;
    KitchenStep& operator=(const KitchenStep&) = delete;

    // createStepN: the step's sprites, on the kitchen's layer.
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
    Phase8& kitchen() { return kitchen_; }
    const Phase8& kitchen() const { return kitchen_; }

  private:
    Phase8& kitchen_;
};

// The six steps, one file each.
std::unique_ptr<KitchenStep> makeMixingStep(Phase8& kitchen);
std::unique_ptr<KitchenStep> makeStoveStep(Phase8& kitchen);
std::unique_ptr<KitchenStep> makeMouldsStep(Phase8& kitchen);
std::unique_ptr<KitchenStep> makeFridgeStep(Phase8& kitchen);
std::unique_ptr<KitchenStep> makeColouringStep(Phase8& kitchen);
std::unique_ptr<KitchenStep> makeDecorationStep(Phase8& kitchen);

} // namespace game
