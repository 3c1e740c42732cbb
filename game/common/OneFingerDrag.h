#pragma once
// OneFingerDrag: who owns the drag. The finger that picked a piece owns it until it is lifted; every
// other finger is ignored meanwhile (it neither takes another piece nor moves this one).
#include "engine/core/Event.h"

namespace game {

class OneFingerDrag {
  public:
    // The drag now belongs to `touch`'s finger.
    void take(const eng::Touch& touch) { owner_ = touch.id; }
    void release() { owner_ = kNobody; }
    bool isTaken() const { return owner_ != kNobody; }
    bool isOwnedBy(const eng::Touch& touch) const { return isTaken() && touch.id == owner_; }
    // Another finger than the owner's while a drag is on.
    bool isHeldByAnother(const eng::Touch& touch) const { return isTaken() && touch.id != owner_; }

  private:
    static constexpr int kNobody = -1;
    int owner_ = kNobody;
};

} // namespace game
