// Kitchen step 5.
#include "game/minigames/KitchenStep.h"
#include "game/minigames/Phase8.h"

namespace game {

namespace {

// TODO: kitchen step 5 itself.
class KitchenColouring final : public KitchenStep {
  public:
    using KitchenStep::KitchenStep;
    void build() override {}
};

} // namespace

std::unique_ptr<KitchenStep> makeColouringStep(Phase8& kitchen) {
    return std::make_unique<KitchenColouring>(kitchen);
}

} // namespace game
