// Particle definitions: property-list XML with the usual emitter keys (see docs/asset-formats.md).
#include "tools/assets/gen/Process.h"
#include "tools/assets/gen/Recipes.h"

#include <map>
#include <sstream>

namespace lv::assets {

namespace {

// Turns a pack entry's recipe name into an emitter file. The recipe picks a filled-in settings
// struct, a small writer appends each setting as a key and value, and the finished property list
// is written under the job's particles folder. Entries should pass the recipe check first, because
// the settings lookup has no failure result and gives an unfamiliar name the reminder sparkles.
// The numbers are tuned per effect, with y pointing up: angle 90 is up, 270 is down and negative
// gravity pulls down.
constexpr int kParticleVersion = 3;

// Serves both as a colour and as a per-channel variance; in the second role a zero leaves that
// channel the same for every particle.
struct Colour {
    double r, g, b, a;
};

// The settings of one emitter; the defaults suit a gentle gravity emitter.
struct Emitter {
    int type = 0; // 0 gravity, 1 radial
    int maxParticles = 50;
    // The default of -1 is a marker, not a time. Only confetti, stars and fruit replace it with a
    // real length; the other recipes keep it.
    double duration = -1;
    double life = 1, lifeVar = 0;
    double angle = 90, angleVar = 0;
    double speed = 100, speedVar = 0;
    double gravityX = 0, gravityY = 0;
    double radialAccel = 0, tangentialAccel = 0;
    double spreadX = 0, spreadY = 0;
    // Only the radial reminder sets these; the gravity recipes leave them at zero, yet they are
    // still written to the file.
    double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
    Colour start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVar{0, 0, 0, 0};
    // A finishSize of -1 is likewise a marker, since no size is negative; confetti and sugar keep
    // it.
    double size = 20, sizeVar = 0, finishSize = -1, finishSizeVar = 0;
    double rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
    int blendSrc = 770, blendDst = 771;
};

// Each branch overrides only what differs from the Emitter defaults, so changing a default also
// changes every recipe that doesn't set that field. The last branch has no name test: a new recipe
// needs its own branch here as well as its name in hasParticleRecipe, or it silently becomes the
// reminder.
Emitter emitterFor(const std::string& recipe) {
    Emitter e;
    if (recipe == "confetti") { // the completion burst, falling from the top edge
        // A piece of average speed falling straight covers about 260 * 3.2 + 180 * 3.2² / 2 = 1754
        // points in its life. That matters because it ends at alpha 0.7 and would visibly pop out
        // if it died on screen.
        e.maxParticles = 260, e.duration = 1.5, e.life = 3.2, e.lifeVar = 1.0;
        e.angle = 270, e.angleVar = 50, e.speed = 260, e.speedVar = 120, e.gravityY = -180;
        // A spread of 380 to either side makes a 760 point wide source, nearly the 768 points of
        // the screen.
        e.spreadX = 380, e.spreadY = 10;
        e.start = {0.9, 0.6, 0.7, 1}, e.startVar = {0.4, 0.4, 0.4, 0}, e.finish = {1, 1, 1, 0.7};
        e.size = 22, e.sizeVar = 6, e.rotStartVar = 180, e.rotEnd = 360, e.rotEndVar = 360;
    } else if (recipe == "stars") { // the small burst of one success
        e.maxParticles = 40, e.duration = 0.15, e.life = 0.9, e.lifeVar = 0.3;
        // 90 plus or minus 180 covers the full circle, so the stars fly out in all directions
        // before gravity bends them down.
        e.angle = 90, e.angleVar = 180, e.speed = 190, e.speedVar = 60, e.gravityY = -160;
        e.start = {1, 0.85, 0.3, 1}, e.startVar = {0, 0.15, 0.5, 0}, e.finish = {1, 0.5, 0.8, 0};
        e.size = 30, e.sizeVar = 10, e.finishSize = 8, e.rotStartVar = 180, e.rotEnd = 180, e.rotEndVar = 90;
        e.blendSrc = 770, e.blendDst = 1;
    } else if (recipe == "sky") { // slow twinkles over the sky
        e.maxParticles = 40, e.life = 4, e.lifeVar = 2, e.angleVar = 180, e.speed = 10, e.speedVar = 5;
        e.spreadX = 512, e.spreadY = 200;
        e.start = {1, 1, 1, 0.9}, e.startVar = {0, 0, 0.2, 0.1}, e.finish = {1, 1, 1, 0};
        e.size = 18, e.sizeVar = 10, e.finishSize = 4, e.blendDst = 1;
    } else if (recipe == "water" || recipe == "syrup") { // a pouring stream
        // The kitchen lifts the jug and the bottle while they pour, and the stream goes up with them:
        // it falls slower than its emitter rises, so its lowest drop never goes below where the
        // pour began, and it is short enough to end inside the mixing plate at the pour's top.
        bool syrup = recipe == "syrup";
        e.maxParticles = 120, e.life = syrup ? 0.55 : 0.5, e.lifeVar = 0.05, e.angle = 270, e.angleVar = 4;
        // Speed, gravity and life together set the stream's length. Water falls about 120 * 0.5 +
        // 300 * 0.5² / 2 = 97 points and syrup about 80 * 0.55 + 250 * 0.55² / 2 = 82, so changing
        // one of them means checking the others.
        e.speed = syrup ? 80 : 120, e.speedVar = 15, e.gravityY = syrup ? -250 : -300;
        e.spreadX = syrup ? 7 : 5, e.spreadY = 2;
        e.start = syrup ? Colour{0.95, 0.65, 0.15, 1} : Colour{0.4, 0.75, 1, 0.9};
        // The copy has to come after start is set and before the alpha is lowered; the stream then
        // keeps its hue and only thins out, instead of fading to the default white.
        e.finish = e.start, e.finish.a = 0.5;
        e.size = syrup ? 20 : 16, e.sizeVar = 4, e.finishSize = syrup ? 14 : 10;
    } else if (recipe == "fruit") { // two short drips from the tilted cup into the middle of the plate
        e.maxParticles = 40, e.duration = 0.3, e.life = 0.35, e.lifeVar = 0.05, e.angle = 270, e.angleVar = 6;
        e.speed = 150, e.speedVar = 20, e.gravityY = -500, e.spreadX = 6, e.spreadY = 2;
        e.start = {0.9, 0.3, 0.45, 1}, e.finish = e.start, e.finish.a = 0.5;
        e.size = 16, e.sizeVar = 4, e.finishSize = 10;
    } else if (recipe == "sugar") { // fine white grains, lifted with the spoon like the streams
        e.maxParticles = 150, e.life = 0.5, e.lifeVar = 0.05, e.angle = 270, e.angleVar = 10;
        e.speed = 80, e.speedVar = 20, e.gravityY = -300, e.spreadX = 12, e.spreadY = 2;
        e.start = {1, 1, 1, 1}, e.finish = {1, 1, 1, 0.6}, e.size = 7, e.sizeVar = 3;
    } else if (recipe == "smoke") { // soft steam above the pot
        e.maxParticles = 30, e.life = 2.5, e.lifeVar = 0.8, e.angle = 90, e.angleVar = 20, e.speed = 40;
        // Positive gravity speeds the steam up as it rises, while the puffs grow from 40 to 90 and
        // fade out.
        e.speedVar = 15, e.gravityY = 20, e.spreadX = 40, e.spreadY = 5;
        e.start = {0.88, 0.88, 0.92, 0.45}, e.finish = {0.95, 0.95, 1, 0};
        e.size = 40, e.sizeVar = 10, e.finishSize = 90;
    } else if (recipe == "fire") { // the pot starts to burn: red-orange tongues, drawn over the pale pot
        e.maxParticles = 90, e.life = 0.9, e.lifeVar = 0.2, e.angle = 90, e.angleVar = 12, e.speed = 80;
        e.speedVar = 25, e.spreadX = 70, e.spreadY = 4;
        e.start = {1, 0.42, 0.08, 1}, e.startVar = {0, 0.15, 0, 0}, e.finish = {0.85, 0.1, 0, 0};
        e.size = 46, e.sizeVar = 10, e.finishSize = 14;
    } else { // reminder: sparkles circling the thing to tap
        e.type = 1, e.maxParticles = 30, e.life = 1.0, e.lifeVar = 0.3;
        // Particles move between the outer radius of 70 and the inner one of 10 while turning 180
        // degrees a second, about half a turn in an average life of one second.
        e.maxRadius = 70, e.maxRadiusVar = 10, e.minRadius = 10, e.rotatePerSecond = 180,
        e.rotatePerSecondVar = 40;
        e.angleVar = 180, e.start = {1, 0.95, 0.5, 1}, e.startVar = {0, 0.05, 0.3, 0},
        e.finish = {1, 1, 1, 0};
        e.size = 24, e.sizeVar = 8, e.finishSize = 6, e.blendDst = 1;
    }
    return e;
}

// Collects the entries of one flat dictionary; keys appear in the order of the calls, and a
// repeated key would be written twice.
class Plist {
  public:
    void real(const char* key, double v) { s_ << "  <key>" << key << "</key>\n  <real>" << v << "</real>\n"; }
    void integer(const char* key, int v) {
        s_ << "  <key>" << key << "</key>\n  <integer>" << v << "</integer>\n";
    }
    void string(const char* key, const std::string& v) {
        s_ << "  <key>" << key << "</key>\n  <string>" << v << "</string>\n";
    }
    // Splits a colour into four real entries by adding the channel name to the prefix, so
    // "startColor" gives startColorRed, startColorGreen, startColorBlue and startColorAlpha.
    void colour(const char* prefix, const Colour& c) {
        std::string p = prefix;
        real((p + "Red").c_str(), c.r);
        real((p + "Green").c_str(), c.g);
        real((p + "Blue").c_str(), c.b);
        real((p + "Alpha").c_str(), c.a);
    }
    // Wraps the collected entries in the header and closing tags without changing them, so it can
    // be called more than once.
    std::string text() const {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<plist version=\"1.0\">\n<dict>\n" +
               s_.str() + "</dict>\n</plist>\n";
    }

  private:
    std::ostringstream s_;
};

} // namespace

// The entry is ignored: all recipes share one number, so raising it for a single emitter raises it
// for every one.
int particleRecipeVersion(const Entry&) {
    return kParticleVersion;
}

// A known name is not enough: an entry without a texture is refused too, since makeParticle writes
// the texture name into the file as it stands.
bool hasParticleRecipe(const Entry& e) {
    static const char* known[] = {"confetti", "stars", "sky",   "water", "syrup",
                                  "fruit",    "sugar", "smoke", "fire",  "reminder"};
    for (const char* k : known)
        if (e.recipe == k)
            return !e.texture.empty();
    return false;
}

// Returns an empty string on success and an error message otherwise. It does not check the recipe
// or texture itself.
std::string makeParticle(const Entry& entry, const Job& job) {
    Emitter e = emitterFor(entry.recipe);
    Plist p;
    p.integer("emitterType", e.type);
    p.integer("maxParticles", e.maxParticles);
    p.real("duration", e.duration);
    p.real("particleLifespan", e.life);
    p.real("particleLifespanVariance", e.lifeVar);
    p.real("angle", e.angle);
    p.real("angleVariance", e.angleVar);
    p.real("speed", e.speed);
    p.real("speedVariance", e.speedVar);
    p.real("gravityx", e.gravityX);
    p.real("gravityy", e.gravityY);
    p.real("radialAcceleration", e.radialAccel);
    // The two acceleration variances have no Emitter field and are fixed at zero for all recipes.
    p.real("radialAccelVariance", 0);
    p.real("tangentialAcceleration", e.tangentialAccel);
    p.real("tangentialAccelVariance", 0);
    p.real("sourcePositionVariancex", e.spreadX);
    p.real("sourcePositionVariancey", e.spreadY);
    p.real("maxRadius", e.maxRadius);
    p.real("maxRadiusVariance", e.maxRadiusVar);
    p.real("minRadius", e.minRadius);
    p.real("rotatePerSecond", e.rotatePerSecond);
    p.real("rotatePerSecondVariance", e.rotatePerSecondVar);
    p.colour("startColor", e.start);
    p.colour("startColorVariance", e.startVar);
    p.colour("finishColor", e.finish);
    p.colour("finishColorVariance", e.finishVar);
    p.real("startParticleSize", e.size);
    p.real("startParticleSizeVariance", e.sizeVar);
    p.real("finishParticleSize", e.finishSize);
    p.real("finishParticleSizeVariance", e.finishSizeVar);
    p.real("rotationStart", e.rotStart);
    p.real("rotationStartVariance", e.rotStartVar);
    p.real("rotationEnd", e.rotEnd);
    p.real("rotationEndVariance", e.rotEndVar);
    p.integer("blendFuncSource", e.blendSrc);
    p.integer("blendFuncDestination", e.blendDst);
    p.string("textureFileName", entry.texture);
    // No extension is added, so the entry's name must already be the full file name.
    std::string path = job.packDir + "/particles/" + entry.name;
    return writeFileAtomically(path, p.text()) ? std::string() : "cannot write " + path;
}

} // namespace lv::assets
