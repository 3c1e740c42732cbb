/*
 * Reads a particle definition from property-list XML and runs the effect it describes. Parsing
 * gathers the keys into maps by kind of value, then fills a ParticleDef that createWithDef turns
 * into a running system. On each update, particles are emitted first and then aged: emit draws the
 * random values once and stores rates per second, and advance adds those rates up. Drawing only
 * reads the particles and sends them as one batch of textured squares. A system that could not be
 * loaded, or has room for no particles, keeps empty_ set, and then update and resetSystem do
 * nothing.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Assets.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/render/Graphics.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

namespace eng {

namespace {
constexpr int kMaxParticlesCap = 10000; // beyond this a definition is taken as broken

// Accepts text only when strtod's number and the blanks after it use it up: "12.5 " passes, "12px"
// and an empty text fail. errno is cleared first because strtod sets it only on failure, so an old
// ERANGE would refuse a good number.
bool parseNumber(const char* text, double& out) {
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r'))
        ++end;
    return end != text && end && *end == '\0' && errno != ERANGE && std::isfinite(out);
}

struct PlistValues {
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> strings;

    float number(const std::string& key, float fallback = 0) const {
        auto it = numbers.find(key);
        return it == numbers.end() ? fallback : static_cast<float>(it->second);
    }
    // A whole number (a kind or a blend code); a value no int holds counts as absent.
    int whole(const std::string& key, int fallback = 0) const {
        auto it = numbers.find(key);
        // The bounds are tested before the cast, since converting a double outside int's range is
        // undefined. A fraction is cut toward zero, so 2.9 gives 2.
        if (it == numbers.end() || !(it->second >= -2147483648.0 && it->second < 2147483648.0))
            return fallback;
        return static_cast<int>(it->second);
    }
    // A channel the file leaves out counts as 0, alpha included.
    Color4F color(const std::string& prefix) const {
        return {number(prefix + "Red"), number(prefix + "Green"), number(prefix + "Blue"),
                number(prefix + "Alpha")};
    }
};

// In a property list each value is the element right after its key, so the walk goes from key to
// key and looks one sibling ahead. Values of other kinds, such as arrays, are passed over. A later
// number replaces an earlier one under the same key, and so does a later string.
bool readDict(const pugi::xml_node& dict, PlistValues& values, std::string& error) {
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        // Catches a key at the end of the dict and two keys in a row; without the second test the
        // next key would be taken for this one's value.
        if (!value || std::string(value.name()) == "key") {
            error = std::string("key ") + key.child_value() + " has no value";
            return false;
        }
        std::string name = key.child_value(), kind = value.name();
        if (kind == "real" || kind == "integer") {
            double number = 0;
            if (!parseNumber(value.child_value(), number)) {
                error = "the value of " + name + " is not a number";
                return false;
            }
            values.numbers[name] = number;
        } else if (kind == "true" || kind == "false") {
            // Kept among the numbers, so number() and whole() read a boolean as 1 or 0.
            values.numbers[name] = kind == "true" ? 1 : 0;
        } else if (kind == "string") {
            values.strings[name] = value.child_value();
        }
    }
    return true;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Each channel gets its own random draw. Braced initialisers are evaluated left to right, which
// fixes the order of the draws, and a seeded run depends on that order. A base of 0.9 with
// variance 0.3 and a draw of 1 gives 1.2, held at 1.
Color4F varied(Color4F base, Color4F variance, Random& random) {
    return {clamp01(base.r + variance.r * random.minusOneToOne()),
            clamp01(base.g + variance.g * random.minusOneToOne()),
            clamp01(base.b + variance.b * random.minusOneToOne()),
            clamp01(base.a + variance.a * random.minusOneToOne())};
}

// The destination is tested first, so a definition with both codes at 1 is additive. The default
// pair, 770 and 771, falls through to Normal.
BlendMode blendOf(const ParticleDef& def) {
    if (def.blendDestination == 1)
        return BlendMode::Additive;
    if (def.blendSource == 1)
        return BlendMode::Premultiplied;
    return BlendMode::Normal;
}

// A soft round dot, for definitions that name no picture.
Ptr<Texture> softDot() {
    constexpr int size = 32;
    std::vector<uint8_t> pixels(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Takes the pixel's centre to the range -1 to 1: column 0 gives -0.96875 and column 31
            // gives 0.96875, so the dot is symmetric.
            float dx = (static_cast<float>(x) + 0.5f) / size * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / size * 2 - 1;
            // Falls in a straight line from the middle to the rim. Pixel 16, 16 lies about 0.044
            // from the middle and gets alpha 244; the corners lie beyond 1, where the clamp holds
            // them at 0.
            float falloff = clamp01(1 - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &pixels[static_cast<size_t>(y * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(falloff * 255));
        }
    return Texture::createFromPixels(pixels.data(), size, size);
}

// The clamp comes before the narrowing, so a channel that rounding has carried just past 0 or 1
// cannot wrap round to the other end.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255));
}
} // namespace

// The settings are gathered in a local definition and copied to `out` at the very end, so a failed
// parse leaves the caller's definition as it was.
bool ParticleDef::parse(const std::string& xmlText, ParticleDef& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xmlText.data(), xmlText.size());
    if (!parsed) {
        error = std::string("not well-formed XML (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict)
        dict = doc.child("dict");
    if (!dict) {
        error = "no <dict> of particle settings";
        return false;
    }
    PlistValues v;
    if (!readDict(dict, v, error))
        return false;
    if (v.numbers.count("maxParticles") == 0) {
        error = "maxParticles is missing";
        return false;
    }
    float maxParticles = v.number("maxParticles");
    // Checked while still a float, before the cast to int. Zero is accepted and later gives an
    // empty system.
    if (maxParticles < 0 || maxParticles > kMaxParticlesCap) {
        error = "maxParticles is out of range";
        return false;
    }
    // For an absent key, number() writes 0 over the struct's own default; only the blend codes are
    // given other fallbacks here.
    ParticleDef def;
    def.emitterType = v.whole("emitterType");
    def.maxParticles = static_cast<int>(maxParticles);
    def.duration = v.number("duration");
    def.life = v.number("particleLifespan");
    def.lifeVariance = v.number("particleLifespanVariance");
    def.angle = v.number("angle");
    def.angleVariance = v.number("angleVariance");
    def.speed = v.number("speed");
    def.speedVariance = v.number("speedVariance");
    def.gravity = {v.number("gravityx"), v.number("gravityy")};
    def.radialAccel = v.number("radialAcceleration");
    // The file's keys are not regular: the base value is spelled "Acceleration" but its variance
    // "Accel". They must stay exactly so, because a key that does not match reads as 0 without an
    // error.
    def.radialAccelVariance = v.number("radialAccelVariance");
    def.tangentialAccel = v.number("tangentialAcceleration");
    def.tangentialAccelVariance = v.number("tangentialAccelVariance");
    def.sourcePositionVariance = {v.number("sourcePositionVariancex"), v.number("sourcePositionVariancey")};
    def.maxRadius = v.number("maxRadius");
    def.maxRadiusVariance = v.number("maxRadiusVariance");
    def.minRadius = v.number("minRadius");
    def.rotatePerSecond = v.number("rotatePerSecond");
    def.rotatePerSecondVariance = v.number("rotatePerSecondVariance");
    def.startColor = v.color("startColor");
    def.startColorVariance = v.color("startColorVariance");
    def.endColor = v.color("finishColor");
    def.endColorVariance = v.color("finishColorVariance");
    def.startSize = v.number("startParticleSize");
    def.startSizeVariance = v.number("startParticleSizeVariance");
    def.endSize = v.number("finishParticleSize");
    def.endSizeVariance = v.number("finishParticleSizeVariance");
    def.rotationStart = v.number("rotationStart");
    def.rotationStartVariance = v.number("rotationStartVariance");
    def.rotationEnd = v.number("rotationEnd");
    def.rotationEndVariance = v.number("rotationEndVariance");
    def.blendSource = v.whole("blendFuncSource", 770);
    def.blendDestination = v.whole("blendFuncDestination", 771);
    auto texture = v.strings.find("textureFileName");
    if (texture != v.strings.end())
        def.textureFile = texture->second;
    out = def;
    return true;
}

// The members' defaults leave the system empty and inactive, which is what create() hands back
// when a file fails.
ParticleSystem::ParticleSystem() = default;

// Each failure returns an empty system instead of null, so a caller can use the node without a
// check. With no current Services the path stays empty and the file counts as missing.
Ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    Services* engine = Services::current();
    std::string path = engine ? engine->assets().fullPath(file) : "";
    if (path.empty()) {
        log::warn("Particles", "missing particle file ", file, "; the system stays empty");
        return make<ParticleSystem>();
    }
    std::string text, error;
    if (!readOutsideFile(path, FileKind::Particles, text, error)) {
        log::warn("Particles", "unreadable particle file ", file, ": ", error, "; the system stays empty");
        return make<ParticleSystem>();
    }
    ParticleDef def;
    if (!ParticleDef::parse(text, def, error)) {
        log::warn("Particles", "broken particle file ", file, ": ", error.empty() ? "cannot be read" : error,
                  "; the system stays empty");
        return make<ParticleSystem>();
    }
    return createWithDef(def);
}

Ptr<ParticleSystem> ParticleSystem::createWithDef(const ParticleDef& def) {
    auto system = make<ParticleSystem>();
    system->def_ = def;
    // Clamped again because a definition built in code has not been through parse().
    system->def_.maxParticles = std::clamp(def.maxParticles, 0, kMaxParticlesCap);
    system->empty_ = system->def_.maxParticles == 0;
    if (system->empty_)
        return system;
    // Chosen only once the system is known not to be empty. Each system without a picture file
    // makes a soft dot of its own.
    system->texture_ = def.textureFile.empty() ? softDot() : Graphics::get().textures().get(def.textureFile);
    system->particles_.reserve(static_cast<size_t>(system->def_.maxParticles));
    system->active_ = true;
    return system;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

std::vector<Vec2> ParticleSystem::particlePositions() const {
    std::vector<Vec2> positions;
    positions.reserve(particles_.size());
    for (const Particle& p : particles_)
        positions.push_back(p.pos);
    return positions;
}

// Live particles are dropped at once, unlike in stopSystem(). An empty system returns early so
// that it never becomes active.
void ParticleSystem::resetSystem() {
    if (empty_)
        return;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// Adds one particle, with its variances already drawn. The order of the draws is part of the
// result: moving, adding or removing one changes what a seeded run shows from there on.
void ParticleSystem::emit() {
    Random& random = Services::get().random();
    const ParticleDef& d = def_;
    Particle p;
    p.pos = {d.sourcePositionVariance.x * random.minusOneToOne(),
             d.sourcePositionVariance.y * random.minusOneToOne()};
    p.life = std::max(0.0f, d.life + d.lifeVariance * random.minusOneToOne());
    // Turns a whole-life change into a rate per second: red going from 1 to 0 over 2 seconds gives
    // -0.5. A particle with no life divides by 1 instead of 0, and the ageing loop of the same
    // update removes it.
    float lifeDivisor = p.life > 0 ? p.life : 1;
    Color4F start = varied(d.startColor, d.startColorVariance, random);
    Color4F end = varied(d.endColor, d.endColorVariance, random);
    p.color = start;
    p.deltaColor = {(end.r - start.r) / lifeDivisor, (end.g - start.g) / lifeDivisor,
                    (end.b - start.b) / lifeDivisor, (end.a - start.a) / lifeDivisor};
    float startSize = std::max(0.0f, d.startSize + d.startSizeVariance * random.minusOneToOne());
    // An end size of exactly -1 keeps the start size for life, so deltaSize is 0. No random number
    // is drawn in that case.
    float endSize =
        d.endSize == -1 ? startSize : std::max(0.0f, d.endSize + d.endSizeVariance * random.minusOneToOne());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / lifeDivisor;
    float startSpin = d.rotationStart + d.rotationStartVariance * random.minusOneToOne();
    float endSpin = d.rotationEnd + d.rotationEndVariance * random.minusOneToOne();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / lifeDivisor;
    float angle = degreesToRadians(d.angle + d.angleVariance * random.minusOneToOne());
    if (d.emitterType == 1) {
        // The radius runs from its start to minRadius over the particle's life: 100 to 20 in 2
        // seconds is -40 per second.
        p.radius = d.maxRadius + d.maxRadiusVariance * random.minusOneToOne();
        p.deltaRadius = (d.minRadius - p.radius) / lifeDivisor;
        p.angle = angle;
        // Converted here because advance() adds this rate to p.angle, which is in radians.
        p.degreesPerSecond =
            degreesToRadians(d.rotatePerSecond + d.rotatePerSecondVariance * random.minusOneToOne());
    } else {
        float speed = d.speed + d.speedVariance * random.minusOneToOne();
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = d.radialAccel + d.radialAccelVariance * random.minusOneToOne();
        p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVariance * random.minusOneToOne();
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (def_.emitterType == 1) {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The minus signs put the particle opposite its angle: angle 0 with radius 100 lies at
        // -100, 0. The position is worked out afresh from angle and radius, so the one drawn in
        // emit() does not count for this type.
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    } else {
        float length = p.pos.length();
        // A particle exactly on the origin has no outward direction; the zero vector avoids a
        // division by zero and leaves gravity alone to move it.
        Vec2 radial = length > 0 ? p.pos / length : Vec2{};
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + def_.gravity;
        // The velocity changes before the position, so this step already moves with the new
        // velocity. From rest, a gravity of -100 over 0.1 seconds gives a velocity of -10 and a
        // move of -1.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    }
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (empty_)
        return;
    if (active_ && def_.life > 0) {
        // Spaces the births so that about maxParticles are alive at once: a life of 2 seconds and
        // 100 particles give one every 0.02 seconds. maxParticles cannot be 0 here, as such a
        // system is empty and has returned.
        float interval = def_.life / static_cast<float>(def_.maxParticles);
        emitCounter_ += dt;
        while (static_cast<int>(particles_.size()) < def_.maxParticles && emitCounter_ > interval) {
            emit();
            emitCounter_ -= interval;
        }
        emitCounter_ = std::min(emitCounter_, interval * 2); // a full system does not save up a burst
        elapsed_ += dt;
        // A negative duration never ends the emission.
        if (def_.duration >= 0 && elapsed_ > def_.duration)
            stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle takes the dead one's place, which avoids shifting the rest but
            // does not keep their order. The index stays put, since the particle moved in has not
            // been aged yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        advance(p, dt);
        ++i;
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (particles_.empty() || !texture_ || opacity == 0)
        return;
    vertices_.clear();
    size_t needed = particles_.size() * 6;
    // The index list only grows and is kept between frames, because its pattern does not depend on
    // the particles. Each square has 6 indices and 4 vertices, so with 12 indices present the next
    // square starts at vertex 8.
    for (size_t base = indices_.size() / 6 * 4; indices_.size() < needed; base += 4) {
        int b = static_cast<int>(base);
        indices_.insert(indices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    for (const Particle& p : particles_) {
        Color4B c{static_cast<uint8_t>(toByte(p.color.r) * color.r / 255),
                  static_cast<uint8_t>(toByte(p.color.g) * color.g / 255),
                  static_cast<uint8_t>(toByte(p.color.b) * color.b / 255),
                  static_cast<uint8_t>(toByte(p.color.a) * opacity / 255)};
        float half = p.size / 2;
        float radians = degreesToRadians(p.rotation);
        // Scaled by half the size, so `right` and `up` reach from the centre to the edges: size 10
        // without rotation gives 5, 0 and 0, 5.
        float cs = std::cos(radians) * half, sn = std::sin(radians) * half;
        // Corners of the square turned clockwise by the particle's rotation: top-left, top-right,
        // bottom-right, bottom-left.
        Vec2 right{cs, -sn}, up{sn, cs};
        vertices_.push_back({world.apply(p.pos - right + up), {0, 0}, c});
        vertices_.push_back({world.apply(p.pos + right + up), {1, 0}, c});
        vertices_.push_back({world.apply(p.pos + right - up), {1, 1}, c});
        vertices_.push_back({world.apply(p.pos - right - up), {0, 1}, c});
    }
    // The index count passed is `needed`, not the list's size: after a busier frame the list still
    // holds indices for vertices that this frame does not have.
    renderer.addTriangles(texture_.get(), blendOf(def_), vertices_.data(), static_cast<int>(vertices_.size()),
                          indices_.data(), static_cast<int>(needed));
}

} // namespace eng
