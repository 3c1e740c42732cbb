/*
 * Builds a scene of animated nodes and hands it to the director through DemoApplication.
 * createDemoScene calls one helper per exhibit; each helper creates its nodes, starts their
 * repeating actions and adds them to the scene, so after launch the actions and listeners do the
 * work without further calls from here. Images come from the asset store or are painted pixel by
 * pixel in memory. Engine::get() is used while building, so the engine has to exist first. Going
 * to the background pauses the director and the effects, and coming back resumes both.
 */
#include "engine/app/Demo.h"

#include "engine/app/Engine.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressBar.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace eng {

namespace {
constexpr const char* kTapSound = "Tap Button.mp3";

// A round candy of the given colour, for a checkout without the asset pack.
Ptr<Texture> drawnCandy(Color3B color, int size) {
    // Four bytes per pixel, in the order red, green, blue, alpha.
    std::vector<uint8_t> pixels(static_cast<size_t>(size * size) * 4);
    float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are measured from pixel centres, hence the half. With size 96 and r 48,
            // the first column has dx = -47.5 and the last 47.5, so the disc is symmetric.
            float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy);
            // Alpha falls from 1 to 0 over the last pixel of the radius, which smooths the rim: a
            // pixel half a unit inside it gets 0.5, stored as 127. Beyond the radius it is 0.
            float edge = std::clamp(r - d, 0.0f, 1.0f);
            // Diagonal bands, r / 3 wide when measured along dx + dy. Adding 2 * r keeps the sum
            // positive, as truncation toward zero would otherwise make a double-width band around
            // 0. With r 48, the centre gives 96 / 16 = 6, even and coloured; dx + dy = 16 gives 7,
            // odd and white.
            bool stripe = static_cast<int>((dx + dy + 2 * r) / (r / 3)) % 2 == 0;
            uint8_t* p = &pixels[static_cast<size_t>(y * size + x) * 4];
            p[0] = stripe ? color.r : 255;
            p[1] = stripe ? color.g : 255;
            p[2] = stripe ? color.b : 255;
            p[3] = static_cast<uint8_t>(edge * 255);
        }
    return Texture::createFromPixels(pixels.data(), size, size);
}

// The fallback colour and size matter only when the file is missing; a picture from the assets
// keeps its own size. Each fallback call paints a new texture.
Ptr<Sprite> candy(const std::string& file, Color3B fallbackColor, int fallbackSize) {
    if (Engine::get().assets().exists(file))
        return Sprite::create(file);
    return Sprite::createWithTexture(drawnCandy(fallbackColor, fallbackSize));
}

// Numbers without a file are skipped, so a gap shortens the animation instead of breaking it. The
// format must hold exactly one int conversion, and a name longer than 127 characters is cut.
std::vector<std::string> existingFrames(const char* format, int first, int last) {
    std::vector<std::string> frames;
    for (int i = first; i <= last; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, format, i);
        if (Engine::get().assets().exists(name))
            frames.emplace_back(name);
    }
    return frames;
}

ParticleDef fountainDef() {
    ParticleDef def;
    def.maxParticles = 160;
    def.life = 1.6f;
    def.lifeVariance = 0.4f;
    def.angle = 90;
    def.angleVariance = 25;
    def.speed = 260;
    def.speedVariance = 60;
    def.gravity = {0, -300};
    def.startColor = {1, 0.45f, 0.7f, 1};
    def.startColorVariance = {0.2f, 0.3f, 0.3f, 0};
    def.endColor = {1, 1, 0.6f, 0};
    def.startSize = 22;
    def.startSizeVariance = 8;
    def.endSize = 6;
    def.blendDestination = 771;
    return def;
}

// Starts from the fountain, so colours, sizes and every other value not set here follow changes
// made there. A variance of 180 around the angle of 90 spans -90 to 270, the full circle.
ParticleDef burstDef() {
    ParticleDef def = fountainDef();
    def.maxParticles = 60;
    def.duration = 0.15f;
    def.life = 0.6f;
    def.angleVariance = 180;
    def.speed = 180;
    def.gravity = {};
    def.blendDestination = 1; // additive: a flash
    return def;
}

Ptr<Label> title(const std::string& text, float size, Vec2 at) {
    LabelDef def;
    def.text = text;
    def.font = "arialbd_0.ttf";
    def.fontSize = size;
    def.bold = true;
    def.outlineWidth = 3;
    def.outlineColor = {120, 30, 90};
    auto label = make<Label>(def);
    label->setPosition(at);
    return label;
}

void addTurningCandies(Scene& scene) {
    const Color3B colours[] = {
        {240, 80, 120}, {90, 170, 240}, {250, 200, 60}, {120, 210, 110}, {190, 120, 230}};
    for (int i = 0; i < 5; ++i) {
        auto sprite = candy("Ls_Candy_1.png", colours[i], 96);
        // Positions run from x = 104 to 664 in steps of 140, centred on 384.
        sprite->setPosition(104 + 140 * static_cast<float>(i), 760);
        sprite->setColor(i == 0 ? Color3B::white() : colours[i]);
        sprite->setScale(0.8f + 0.1f * static_cast<float>(i), 1.0f);
        // The candies drift out of step: the first turns by -360 in 3 seconds, the second by 360
        // in 4, and so on up to 7 seconds.
        sprite->runAction(make<RepeatForever>(make<RotateBy>(3.0 + i, i % 2 ? 360.0f : -360.0f)));
        scene.addChild(sprite);
    }
}

void addProgressBars(Scene& scene) {
    auto radial = ProgressBar::create(Sprite::createWithTexture(drawnCandy({250, 120, 160}, 160)));
    radial->setType(ProgressType::Radial);
    radial->setPosition(180, 470);
    // The last step has no duration: it drops the value to 0 at once, so the next round fills from
    // empty. One round takes 2.5 seconds.
    radial->runAction(make<RepeatForever>(make<Sequence>(
        ActionList{make<ProgressTo>(2.0, 100), make<DelayTime>(0.5), make<ProgressTo>(0.0, 0)})));
    scene.addChild(radial);

    auto bar = ProgressBar::create(Sprite::createWithTexture(drawnCandy({100, 200, 250}, 160)));
    bar->setType(ProgressType::Bar);
    bar->setMidpoint({0, 0.5f});
    // Change along x alone, with the midpoint at x = 0, makes the bar grow sideways from one edge
    // while its height stays whole.
    bar->setBarChangeRate({1, 0});
    bar->setPosition(384, 470);
    bar->runAction(make<RepeatForever>(
        make<Sequence>(ActionList{make<ProgressTo>(1.5, 100), make<ProgressTo>(1.5, 10)})));
    scene.addChild(bar);
}

void addDie(Scene& scene) {
    std::vector<std::string> frames = existingFrames("Ls_Dice_Anim%d.png", 1, 24);
    // The die has no drawn substitute; without frames it is left out of the scene.
    if (frames.empty())
        return;
    auto die = Sprite::create(frames.front());
    die->setPosition(588, 470);
    // Scales the die to 160 wide whatever the size of its picture: 200 wide gives 0.8. The lower
    // bound of 1 prevents a division by zero.
    die->setScale(160 / std::max(1.0f, die->getContentSize().width));
    die->runAction(make<RepeatForever>(make<Animate>(frames, 1.0 / 24)));
    scene.addChild(die);
}

// A picture made once through a render texture: candies and a caption drawn off screen.
void addRenderedPicture(Scene& scene) {
    auto target = RenderTexture::create(220, 120);
    target->clear({1, 1, 1, 0.85f});
    auto a = Sprite::createWithTexture(drawnCandy({240, 80, 120}, 80));
    auto b = Sprite::createWithTexture(drawnCandy({90, 170, 240}, 80));
    a->setPosition(60, 60);
    b->setPosition(160, 60);
    LabelDef def;
    def.text = "render texture";
    def.fontSize = 20;
    def.textColor = {80, 40, 70};
    auto caption = make<Label>(def);
    caption->setPosition(110, 16);
    // The nodes are visited between begin and end and are not added to the scene; only the
    // finished texture is shown. Their positions are therefore relative to the 220 by 120 target,
    // and the caption is visited last so that it lies over the candies.
    target->begin();
    target->visit(*a);
    target->visit(*b);
    target->visit(*caption);
    target->end();
    auto shown = Sprite::createWithTexture(target->toTexture());
    shown->setPosition(384, 270);
    shown->setRotation(-6);
    scene.addChild(shown);
}

void addTouchReaction(Scene& scene) {
    auto listener = make<TouchListener>();
    Scene* owner = &scene; // the listener dies with the scene
    // The lambda holds a plain pointer because an owning one would make the scene and its listener
    // keep each other alive.
    listener->onTouchBegan = [owner](const Touch& touch) {
        auto burst = ParticleSystem::createWithDef(burstDef());
        burst->setPosition(touch.getLocation());
        owner->addChild(burst, 5);
        burst->runAction(make<Sequence>(ActionList{make<DelayTime>(1.0), make<RemoveSelf>()}));
        auto sweet = Sprite::createWithTexture(drawnCandy({250, 200, 60}, 56));
        sweet->setPosition(touch.getLocation());
        owner->addChild(sweet, 6);
        // The jump and the fade last 0.9 seconds together. RemoveSelf must stay last, or each tap
        // would leave an invisible sprite in the scene.
        sweet->runAction(make<Sequence>(
            ActionList{make<JumpBy>(0.6, Vec2{0, 0}, 80.0f, 1), make<FadeOut>(0.3), make<RemoveSelf>()}));
        Engine::get().audio().playEffect(kTapSound);
        return true;
    };
    scene.addListener(listener);

    // The dimmer stays in the scene from the start, fully transparent, and just changes opacity.
    // Its order of 10 puts it above the burst at 5 and the candy at 6.
    auto dimmer = LayerColor::create({20, 0, 30, 0});
    scene.addChild(dimmer, 10);
    auto keys = make<KeyListener>();
    Node* dim = dimmer.get();
    keys->onKeyReleased = [dim](KeyCode key) {
        if (key != KeyCode::Back)
            return;
        // A fade still running is stopped first so that two fades do not pull the opacity in
        // different directions. The next goal depends on the current value: a press halfway
        // through dimming, at 80 say, goes back to 0.
        dim->stopAllActions();
        dim->runAction(make<FadeTo>(0.3, dim->getOpacity() > 0 ? 0 : 160));
    };
    scene.addListener(keys);
}
} // namespace

Ptr<Scene> createDemoScene() {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({255, 228, 240, 255}), -10);
    scene->addChild(title("Lollyvale", 84, {384, 930}));
    scene->addChild(title("tap anywhere", 36, {384, 860}));
    addTurningCandies(*scene);
    addProgressBars(*scene);
    addDie(*scene);
    addRenderedPicture(*scene);
    auto fountain = ParticleSystem::createWithDef(fountainDef());
    fountain->setPosition(384, 90);
    scene->addChild(fountain, 2);
    addTouchReaction(*scene);
    return scene;
}

bool DemoApplication::applicationDidFinishLaunching() {
    Engine::get().director().runWithScene(createDemoScene());
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    Engine::get().director().pause();
    Engine::get().audio().pauseAllEffects();
}

void DemoApplication::applicationWillEnterForeground() {
    Engine::get().director().resume();
    Engine::get().audio().resumeAllEffects();
}

} // namespace eng
