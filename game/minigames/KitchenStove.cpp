// Kitchen step 2.
#include "game/minigames/KitchenStep.h"
#include "game/minigames/Phase8.h"

namespace game {

namespace {

// TODO: kitchen step 2 itself.
class KitchenStove final : public KitchenStep {
  public:
    using KitchenStep::KitchenStep;
    void build() override {}
};

} // namespace

std::unique_ptr<KitchenStep> makeStoveStep(Phase8& kitchen) {
    return std::make_unique<KitchenStove>(kitchen);
}

} // namespace game
