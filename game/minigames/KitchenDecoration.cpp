// Kitchen step 6.
#include "game/minigames/KitchenStep.h"
#include "game/minigames/Phase8.h"

namespace game {

namespace {

// TODO: kitchen step 6 itself.
class KitchenDecoration final : public KitchenStep {
  public:
    using KitchenStep::KitchenStep;
    void build() override {}
};

} // namespace

std::unique_ptr<KitchenStep> makeDecorationStep(Phase8& kitchen) {
    return std::make_unique<KitchenDecoration>(kitchen);
}

} // namespace game
