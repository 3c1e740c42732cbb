// Kitchen step 4.
#include "game/minigames/KitchenStep.h"
#include "game/minigames/Phase8.h"

namespace game {

namespace {

// TODO: kitchen step 4 itself.
class KitchenFridge final : public KitchenStep {
  public:
    using KitchenStep::KitchenStep;
    void build() override {}
};

} // namespace

std::unique_ptr<KitchenStep> makeFridgeStep(Phase8& kitchen) {
    return std::make_unique<KitchenFridge>(kitchen);
}

} // namespace game
