#pragma once
// Node: the element of the scene graph.
//
// A node owns its children, its running actions, its scheduled callbacks and its listeners; all of them
// die with it, so no callback outlives its node. Children draw in order of local z-order, and among
// equal z-orders in order of arrival: a node added or reordered later draws on top.
//
// Transform (y up): position, then rotation (clockwise degrees), then scale (a negative X mirrors),
// around the anchor point, a fraction of the content size. Layers and scenes ignore the anchor for
// their position: their origin sits at the position, and they still scale around their centre.
//
// Pausing: pause() stops the actions and callbacks the node has at that moment and the delivery to
// its listeners; actions and callbacks started on it afterwards run. resume() lifts it all.
// Only nodes in the running scene advance; removing a node from its parent (with clean-up, the
// default) stops its actions and cancels its callbacks.
#include "engine/core/Action.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Renderer;
class Scene;

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

    Node();
    ~Node() override;
    static Ptr<Node> create() { return make<Node>(); }

    // ---- tree -------------------------------------------------------------------------------------
    void addChild(const Ptr<Node>& child);
    void addChild(const Ptr<Node>& child, int localZOrder);
    void addChild(const Ptr<Node>& child, int localZOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();
    void removeChildByTag(int tag, bool cleanup = true);
    Node* getParent() const { return parent_; }
    // Children in draw order (local z, then arrival).
    const std::vector<Ptr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    // Searches the whole subtree, depth first, for the first node with the tag (not this node).
    Node* findByTag(int tag) const;
    Node* findByName(const std::string& name) const;
    Scene* getScene() const;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }
    uint64_t getOrderOfArrival() const { return arrival_; }

    // ---- geometry ---------------------------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(Size s) { size_ = s; }
    Size getContentSize() const { return size_; }
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The uniform scale; with different axes, the X scale.
    float getScale() const { return scaleX_; }
    void setRotation(float clockwiseDegrees) { rotation_ = clockwiseDegrees; }
    float getRotation() const { return rotation_; }

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // ---- colour -----------------------------------------------------------------------------------
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    // When on, children multiply their opacity / colour by this node's (off by default).
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Opacity and colour as drawn, after cascading from the parents.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // ---- transforms -------------------------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
    Vec2 convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
    // A point in the node's space measured from its anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const {
        return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
    }
    Vec2 convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.getLocation()); }
    // The node's rectangle (0, 0, content size) in its parent's space; nodes whose pictures lie
    // elsewhere (skeletons) give the box around what they show.
    virtual Rect getBoundingBox() const;

    // ---- actions ----------------------------------------------------------------------------------
    Action* runAction(const Ptr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    // Stops the first running action with the tag.
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Actions started and not yet finished or stopped; 0 means the node is at rest.
    size_t getNumberOfRunningActions() const;

    // ---- scheduled callbacks ----------------------------------------------------------------------
    using Callback = std::function<void(float dt)>;
    // Calls fn every `interval` seconds (0: every frame), `times` times in all; the first call comes after
    // `delay`, or after one interval when `delay` is 0.
    // Scheduling a key that is already scheduled replaces it.
    void schedule(Callback fn, const std::string& key, float interval = 0, unsigned times = kRepeatForever,
                  float delay = 0);
    // Calls fn once after `delay` seconds (0: on the next frame).
    void scheduleOnce(Callback fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // ---- pausing and life in the running scene ----------------------------------------------------
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    bool isRunning() const { return running_; }
    // Stops actions and callbacks of this node and its whole subtree.
    void cleanup();
    virtual void onEnter();
    virtual void onExit();

    // ---- listeners --------------------------------------------------------------------------------
    void addListener(const Ptr<EventListener>& listener);
    void removeListener(EventListener* listener);
    void removeAllListeners();
    const std::vector<Ptr<EventListener>>& getListeners() const { return listeners_; }

    // ---- drawing ----------------------------------------------------------------------------------
    // Draws this node alone; children are visited by the renderer.
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*world*/, uint8_t /*opacity*/,
                      Color3B /*color*/) {}

    // ---- called by the Director once per frame ----------------------------------------------------
    void advanceActions(double dt, uint64_t frame);
    void advanceCallbacks(double dt, uint64_t frame);

  private:
    struct RunningAction {
        Ptr<Action> action;
        bool paused = false;
        uint64_t startFrame = 0; // first stepped in the frame after this one
    };
    struct Timer {
        std::string key;
        Callback fn;
        double interval = 0;
        double firstDelay = 0;
        double elapsed = 0;
        unsigned remaining = kRepeatForever;
        bool firstDone = false;
        bool paused = false;
        bool cancelled = false;
        uint64_t startFrame = 0;
    };

    void insertChild(const Ptr<Node>& child, int z);
    void sortChildrenIfNeeded() const;
    void detachChild(size_t index, bool cleanup);
    void compactActions();
    void compactTimers();
    bool fireTimer(Timer& timer, double dt);

    Node* parent_ = nullptr;
    mutable std::vector<Ptr<Node>> children_;
    mutable bool childrenUnsorted_ = false;
    std::vector<RunningAction> actions_;
    std::vector<Timer> timers_;
    std::vector<Ptr<EventListener>> listeners_;
    int actionPassDepth_ = 0;
    int timerPassDepth_ = 0;
    uint64_t nextArrival_ = 0; // order of arrival among this node's children

    int tag_ = kInvalidTag;
    std::string name_;
    int localZ_ = 0;
    float globalZ_ = 0;
    uint64_t arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool flipX_ = false, flipY_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    bool paused_ = false;
    bool running_ = false;
    bool updateScheduled_ = false;
    bool updatePaused_ = false;
};

// A full-screen node that groups a scene's content. It ignores its anchor for placement and scales
// around its centre.
class Layer : public Node {
  public:
    Layer();
    static Ptr<Layer> create() { return make<Layer>(); }
    // Hook for scene classes built on a layer: false when the layer cannot be set up.
    virtual bool init() { return true; }
};

// The root of what the Director shows.
class Scene : public Node {
  public:
    Scene();
    static Ptr<Scene> create() { return make<Scene>(); }
};

} // namespace eng
