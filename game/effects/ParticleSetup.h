#pragma once
// ParticleSetup: the celebration bursts, with their sounds, after a chosen delay.
//
// Every scene that celebrates owns one of these layers. The small burst ("eventPartical1.plist" with
// "particle 1.mp3") marks a single success at a given point; the completion burst
// ("PhaseCompleteParticle.plist" with "particle.mp3") rains from the middle of the top edge at the end
// of a puzzle, whatever point is passed. The sound comes with the burst, not with the request.
//
// Every request is kept: a second ResetParticle before the first burst has fired gives two bursts,
// each with its own kind, point and delay. The particle systems stay in the layer and go with it.
#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace game {

class ParticleSetup : public eng::Layer {
  public:
    static constexpr int kSmallBurst = 0;
    static constexpr int kCompletionBurst = 1;
    static constexpr int kCompletionZ = 9990;
    static constexpr int kSmallZ = 10000;

    static eng::Ptr<ParticleSetup> create();
    bool init() override;

    // Requests one burst `delay` seconds from now (0: on the next frame): the completion burst when
    // `big`, else the small burst at `point` (the layer's space, screen units).
    void ResetParticle(bool big, eng::Vec2 point, float delay);
    // Emits the burst last requested, now.
    void ResetTimer();

    int getKind() const { return kind_; }
    eng::Vec2 getBurstPoint() const { return burstPoint_; }

  private:
    void emitBurst(int kind, eng::Vec2 point);

    int kind_ = kSmallBurst;
    eng::Vec2 burstPoint_;
    unsigned requests_ = 0;
};

} // namespace game
