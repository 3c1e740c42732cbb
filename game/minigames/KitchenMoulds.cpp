// Kitchen step 3.
#include "game/minigames/KitchenStep.h"
#include "game/minigames/Phase8.h"

namespace game {

namespace {

// TODO: kitchen step 3 itself.
class KitchenMoulds final : public KitchenStep {
  public:
    using KitchenStep::KitchenStep;
    void build() override {}
};

} // namespace

std::unique_ptr<KitchenStep> makeMouldsStep(Phase8& kitchen) {
    return std::make_unique<KitchenMoulds>(kitchen);
}

} // namespace game
