/*
 * Turns burst requests into one-shot timers on this layer, each ending in emitBurst, which starts
 * sound and particles together. ResetParticle gives the timer its own copy of the kind and point
 * and also stores them in members. ResetTimer reads those members, so it follows the latest
 * request even while earlier ones are still waiting.
 */
#include "game/effects/ParticleSetup.h"

#include "game/common/Layout.h"

#include "engine/app/Engine.h"
#include "engine/render/ParticleSystem.h"

#include <string>

namespace game {

eng::Ptr<ParticleSetup> ParticleSetup::create() {
    eng::Ptr<ParticleSetup> layer = eng::make<ParticleSetup>();
    if (!layer->init())
        return nullptr;
    return layer;
}

bool ParticleSetup::init() {
    return eng::Layer::init();
}

void ParticleSetup::ResetParticle(bool big, eng::Vec2 point, float delay) {
    kind_ = big ? kCompletionBurst : kSmallBurst;
    burstPoint_ = point;
    // Each request fires under its own key with its own values, so a second request made before the
    // first has fired neither replaces it nor changes what it shows.
    const int kind = kind_;
    scheduleOnce([this, kind, point](float) { emitBurst(kind, point); }, delay,
                 "ResetTimer" + std::to_string(++requests_));
}

// Pending timers are left alone, so a burst fired here still comes again when its own delay ends.
// Before the first request it is the small burst at the default point.
void ParticleSetup::ResetTimer() {
    emitBurst(kind_, burstPoint_);
}

void ParticleSetup::emitBurst(int kind, eng::Vec2 point) {
    eng::Engine& engine = eng::Engine::get();
    if (kind == kCompletionBurst) {
        engine.audio().playEffect("particle.mp3", false, 1.0f, 0.0f, 1.0f);
        eng::Ptr<eng::ParticleSystem> burst = eng::ParticleSystem::create("PhaseCompleteParticle.plist");
        burst->setScale(POSX(), POSY());
        const eng::Size win = engine.director().getWinSize();
        burst->setPosition(win.width / 2, win.height);
        addChild(burst, kCompletionZ);
    } else {
        engine.audio().playEffect("particle 1.mp3", false, 1.0f, 0.0f, 1.0f);
        eng::Ptr<eng::ParticleSystem> burst = eng::ParticleSystem::create("eventPartical1.plist");
        burst->setScale(POSX(), POSY());
        burst->setPosition(point);
        addChild(burst, kSmallZ);
    }
}

} // namespace game
