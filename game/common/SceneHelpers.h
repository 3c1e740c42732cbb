#pragma once
// SceneHelpers: the few free functions every scene is built with.
//
// Positions handed to these helpers are already in screen units: callers convert design values with
// POSX()/POSY() (Layout.h). Missing pictures, fonts and skeletons are the engine's concern (a visible
// placeholder and one log line); the helpers never fail loudly.
#include "game/common/Layout.h"

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

#include <functional>
#include <string>

namespace game {

// A node whose tag is kBusyTag ignores taps until its reaction sets the tag back (usually to 1).
inline constexpr int kBusyTag = 10;
// Action tags of the two button effects, so a caller can stop just that effect.
inline constexpr int kTapEffectTag = 555;
inline constexpr int kScaleInOutEffectTag = 5556;

// ---- sprites ------------------------------------------------------------------------------------
// Each creates a sprite from a picture file, places it at the given point, scales it by POSX/POSY
// only when the parent is a layer (under a plain node or a sprite the scale stays 1), adds it to the
// parent at z-order 0 or `z`, and returns it. A null parent gets nothing added: the sprite is still
// returned (owned by the caller alone) and one line is logged.
eng::Ptr<eng::Sprite> createSprite(eng::Node* parent, const std::string& file, float x, float y);
eng::Ptr<eng::Sprite> createSprite(eng::Node* parent, const std::string& file, eng::Vec2 position);
eng::Ptr<eng::Sprite> createSprite(eng::Node* parent, const std::string& file, eng::Vec2 position, int z);
eng::Ptr<eng::Sprite> createSprite(eng::Node* parent, const std::string& file, float x, float y, int z);

// ---- labels -------------------------------------------------------------------------------------
// Both make a label of unlimited size aligned left and top, with anchor (0.5, 0.7), at (x, y), scaled
// by POSX/POSY, with the given tag, added to the parent at z-order 1 (a null parent: as for sprites).
// createLabel: TrueType font file `font`; the colour is NOT applied (the label stays white).
eng::Ptr<eng::Label> createLabel(eng::Node* parent, const std::string& text, const std::string& font, float x,
                                 float y, float fontSize, eng::Color3B color, int tag);
// createLabelSystem: system font named `font`, tinted with `color`.
eng::Ptr<eng::Label> createLabelSystem(eng::Node* parent, const std::string& text, const std::string& font,
                                       float x, float y, float fontSize, eng::Color3B color, int tag);

// ---- skeletons ----------------------------------------------------------------------------------
// Set the alpha of the slot named exactly `slotName` to 1 (show) or 0 (hide). A null node or a
// missing slot changes nothing.
void ShowSlot(eng::SkeletonNode* node, const std::string& slotName);
void HideSlot(eng::SkeletonNode* node, const std::string& slotName);
// The duration in seconds of the first animation whose name equals `name` byte for byte ("Walk" is
// not "walk"); 0 when there is none, which callers use as a delay of 0 s.
float GetAnimationDuration(const eng::SkeletonNode* node, const std::string& name);

// ---- sounds -------------------------------------------------------------------------------------
// One effect each, no loop, pitch 1, pan 0, gain 1; the effect id is not kept.
void TapSound();       // "Tap Button.mp3": the die, the skip button, the kitchen's tools
void TapButtonSound(); // "Other button.mp3": menu buttons

// ---- effects ------------------------------------------------------------------------------------
// Ease-back-out over (scale to 1.1 × average scale in 0.2 s, back to the average scale in 0.2 s),
// tagged kTapEffectTag. Returns the running action (owned by the node).
eng::Action* TapEffect(eng::Node* node);
// Forever: scale to 1.1 × average scale in 0.5 s, back in 0.5 s; tagged kScaleInOutEffectTag. Two
// calls run two pulses; stopActionByTag(kScaleInOutEffectTag) stops one of them.
eng::Action* ScaleInOutEffect(eng::Node* node);

// A node the child can tap: visible, on the screen and not busy (tag kBusyTag).
bool isTappable(const eng::Node* node);

// ---- the busy-tag button reaction ---------------------------------------------------------------
// The tap reaction of a button: false (nothing happens) while the button's tag is kBusyTag; else
// marks it busy, plays `sound` (TapButtonSound by default, null for none), bounces it (scale to
// 1.1 × average scale in 0.1 s and back in 0.1 s) and then calls `then`, which performs the button's
// action or sets the tag back.
bool BounceButton(eng::Node* button, std::function<void()> then, void (*sound)() = TapButtonSound);

} // namespace game
