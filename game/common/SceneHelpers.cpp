/*
 * Builds sprites and labels, switches skeleton slots, plays tap sounds and runs button effects,
 * keeping no state of its own. The sprite overloads all end in makeSprite() and both label makers
 * in placeLabel(), so the placing and scaling rules live in those two. Whether a button is busy is
 * kept in its tag: BounceButton() sets and reads it, isTappable() reads it, and the callback given
 * to BounceButton() has to set it back.
 */
#include "game/common/SceneHelpers.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

#include <utility>

namespace game {

namespace {

const char* const kLogTag = "SceneHelpers";

// Layers are full-screen groups laid out in screen units, so their sprites take the layout scale;
// a sprite inside a plain node or another sprite is already scaled by its parent.
bool takesLayoutScale(const eng::Node* parent) {
    // Classes derived from Layer match too, and a null parent gives false.
    return dynamic_cast<const eng::Layer*>(parent) != nullptr;
}

// The position is set before the parent is tested, so a sprite without a parent is placed but
// keeps its created scale.
eng::Ptr<eng::Sprite> makeSprite(eng::Node* parent, const std::string& file, eng::Vec2 position, int z) {
    eng::Ptr<eng::Sprite> sprite = eng::Sprite::create(file);
    sprite->setPosition(position);
    if (!parent) {
        eng::log::warn(kLogTag, "createSprite without a parent: ", file, " is not added anywhere");
        return sprite;
    }
    if (takesLayoutScale(parent))
        sprite->setScale(POSX(), POSY());
    parent->addChild(sprite, z);
    return sprite;
}

// Unlike a sprite, a label takes the layout scale under any kind of parent, and even without one.
eng::Ptr<eng::Label> placeLabel(eng::Ptr<eng::Label> label, eng::Node* parent, float x, float y, int tag) {
    label->setAnchorPoint({0.5f, 0.7f});
    label->setPosition(x, y);
    label->setScale(POSX(), POSY());
    label->setTag(tag);
    if (parent)
        parent->addChild(label, 1);
    else
        eng::log::warn(kLogTag, "createLabel without a parent: \"", label->getString(),
                       "\" is not added anywhere");
    return label;
}

void playPlainEffect(const char* file) {
    eng::Engine::get().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

} // namespace

eng::Ptr<eng::Sprite> createSprite(eng::Node* parent, const std::string& file, float x, float y) {
    return makeSprite(parent, file, {x, y}, 0);
}

eng::Ptr<eng::Sprite> createSprite(eng::Node* parent, const std::string& file, eng::Vec2 position) {
    return makeSprite(parent, file, position, 0);
}

eng::Ptr<eng::Sprite> createSprite(eng::Node* parent, const std::string& file, eng::Vec2 position, int z) {
    return makeSprite(parent, file, position, z);
}

eng::Ptr<eng::Sprite> createSprite(eng::Node* parent, const std::string& file, float x, float y, int z) {
    return makeSprite(parent, file, {x, y}, z);
}

eng::Ptr<eng::Label> createLabel(eng::Node* parent, const std::string& text, const std::string& font, float x,
                                 float y, float fontSize, eng::Color3B /*color*/, int tag) {
    auto label = eng::Label::createWithTTF(text, font, fontSize, {}, eng::TextHAlignment::Left,
                                           eng::TextVAlignment::Top);
    return placeLabel(std::move(label), parent, x, y, tag);
}

eng::Ptr<eng::Label> createLabelSystem(eng::Node* parent, const std::string& text, const std::string& font,
                                       float x, float y, float fontSize, eng::Color3B color, int tag) {
    auto label = eng::Label::createWithSystemFont(text, font, fontSize, {}, eng::TextHAlignment::Left,
                                                  eng::TextVAlignment::Top);
    label->setTextColor(color);
    return placeLabel(std::move(label), parent, x, y, tag);
}

void ShowSlot(eng::SkeletonNode* node, const std::string& slotName) {
    if (node)
        node->setSlotAlpha(slotName, 1.0f);
}

void HideSlot(eng::SkeletonNode* node, const std::string& slotName) {
    if (node)
        node->setSlotAlpha(slotName, 0.0f);
}

float GetAnimationDuration(const eng::SkeletonNode* node, const std::string& name) {
    if (!node)
        return 0;
    for (const eng::AnimationInfo& animation : node->getAnimations()) {
        if (animation.name == name)
            return animation.duration;
    }
    return 0;
}

void TapSound() {
    playPlainEffect("Tap Button.mp3");
}

void TapButtonSound() {
    playPlainEffect("Other button.mp3");
}

eng::Action* TapEffect(eng::Node* node) {
    if (!node)
        return nullptr;
    // Read once when the effect starts: a later change of window size does not alter a running
    // effect.
    float scale = AverageScale();
    // The easing wraps the whole sequence, so it bends time across the growth and the return
    // together, not each half by itself. Both targets are absolute: with an average scale of 1.5
    // the node goes to 1.65 and ends at 1.5, whatever its scale was before.
    auto effect = eng::easeBackOut(eng::seq({eng::scaleTo(0.2, 1.1f * scale), eng::scaleTo(0.2, scale)}));
    effect->setTag(kTapEffectTag);
    return node->runAction(effect);
}

eng::Action* ScaleInOutEffect(eng::Node* node) {
    if (!node)
        return nullptr;
    float scale = AverageScale();
    // The node holds the pulse; callers stop it by its tag.
    auto pulse = eng::repeatForever(eng::seq({eng::scaleTo(0.5, 1.1f * scale), eng::scaleTo(0.5, scale)}));
    pulse->setTag(kScaleInOutEffectTag);
    return node->runAction(pulse);
}

bool isTappable(const eng::Node* node) {
    // Having a parent stands for being on the screen; ancestors further up are not examined here.
    return node && node->isVisible() && node->getParent() && node->getTag() != kBusyTag;
}

bool BounceButton(eng::Node* button, std::function<void()> then, void (*sound)()) {
    if (!button || button->getTag() == kBusyTag)
        return false;
    // Marked before the sound and the bounce, so a second tap during the 0.2 s is refused. The
    // former tag is overwritten, not remembered, so `then` must know which value to put back.
    button->setTag(kBusyTag);
    if (sound)
        sound();
    float scale = AverageScale();
    // `then` is captured by value because it runs after this function has returned. It is the last
    // step of the sequence, so stopping the button's actions midway skips it and leaves the button
    // busy.
    button->runAction(eng::seq({eng::scaleTo(0.1, 1.1f * scale), eng::scaleTo(0.1, scale), eng::call([then] {
                                    if (then)
                                        then();
                                })}));
    return true;
}

} // namespace game
