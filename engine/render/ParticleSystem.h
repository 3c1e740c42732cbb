#pragma once
// ParticleSystem: particles from a particle definition file (property-list XML, see docs).
//
// A system whose duration ends stops emitting; its live particles finish their lives and the node is
// left where it is. A missing or malformed file gives an empty system and one log line.
// Particles live in the system's own space: moving, scaling or rotating the node carries them along.
// Random variances draw from the engine's Random, so a seeded run emits the same particles.
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace eng {

struct ParticleDef {
    int emitterType = 0; // 0 gravity, 1 radial
    int maxParticles = 0;
    float duration = -1; // seconds; -1 for ever
    float life = 0, lifeVariance = 0;
    float angle = 0, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    Vec2 sourcePositionVariance;
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    Color4F startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
    float startSize = 0, startSizeVariance = 0, endSize = -1, endSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    int blendSource = 770, blendDestination = 771;
    std::string textureFile;

    // Parses a definition; false (and `error` set) when the text is not a usable definition.
    static bool parse(const std::string& xmlText, ParticleDef& out, std::string& error);
};

class ParticleSystem : public Node {
  public:
    ParticleSystem();
    // Loads the definition by bare file name from the asset pack.
    static Ptr<ParticleSystem> create(const std::string& file);
    static Ptr<ParticleSystem> createWithDef(const ParticleDef& def);

    // Starts emitting again from the beginning.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // Where the live particles are, in the system's own space.
    std::vector<Vec2> particlePositions() const;
    const ParticleDef& getDef() const { return def_; }
    bool isEmpty() const { return empty_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;
    void onEnter() override;

  private:
    struct Particle {
        Vec2 pos, dir;
        float life = 0, radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
    };
    void emit();
    void advance(Particle& p, float dt) const;

    ParticleDef def_;
    std::vector<Vertex> vertices_; // reused every frame
    std::vector<int> indices_;
    Ptr<Texture> texture_;
    std::vector<Particle> particles_;
    bool active_ = false;
    bool empty_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

} // namespace eng
