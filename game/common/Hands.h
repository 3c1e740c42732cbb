#pragma once
// Hands: what the game's autoplay can do to the running scene, as a child's finger would. A scene
// answers "what would a child do next here" in its autoplayMove(Hands&), next to the rules it plays;
// the hands turn the answer into touches delivered on later frames.
//
// Points are in the window's space (what Node::convertToWorldSpace gives). A move queues its touches;
// the autoplay asks the scene again only when they have all been delivered and the scene takes input.
// makesMistake() comes true at the child's seeded rate (never when mistakes are switched off), so that
// the correction paths run; a scene uses it to tap beside the target, drop short of it, or rest long
// enough for its idle reminder.
#include "engine/core/Math.h"
#include "engine/core/Node.h"

#include <string>

namespace game {

class Hands {
  public:
    virtual ~Hands() = default;

    // A short tap (down, and up two frames later) at a window point.
    virtual void tap(eng::Vec2 point) = 0;
    // Down at `from`, moving evenly to `to` over `seconds`, up at `to`.
    virtual void drag(eng::Vec2 from, eng::Vec2 to, double seconds) = 0;
    // Nothing at all for `seconds`.
    virtual void rest(double seconds) = 0;
    // True at the child's rate of mistakes.
    virtual bool makesMistake() = 0;
    // A number below n (n ≥ 1) from the hands' own numbers: the game's random numbers stay untouched.
    virtual int pick(int n) = 0;
    // True the first time `what` is asked in this game (a board game from its first tile to the
    // kitchen), false afterwards: for a mistake a scene makes once per game on purpose.
    virtual bool firstTimeThisGame(const std::string& what) = 0;

    // The middle of a node's bounding box, in the window's space.
    static eng::Vec2 centreOf(const eng::Node* node);
    // A point of a node's parent space (where its position lives), in the window's space.
    static eng::Vec2 onScreen(const eng::Node* parentSpaceOwner, eng::Vec2 point);
    void tapOn(const eng::Node* node) { tap(centreOf(node)); }
};

} // namespace game
