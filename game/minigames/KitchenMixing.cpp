// Kitchen step 1.
#include "game/minigames/KitchenStep.h"
#include "game/minigames/Phase8.h"

namespace game {

namespace {

// TODO: kitchen step 1 itself.
class KitchenMixing final : public KitchenStep {
  public:
    using KitchenStep::KitchenStep;
    void build() override {}
};

} // namespace

std::unique_ptr<KitchenStep> makeMixingStep(Phase8& kitchen) {
    return std::make_unique<KitchenMixing>(kitchen);
}

} // namespace game
