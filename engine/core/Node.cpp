/*
 * Keeps the tree of nodes and moves each node's actions and timed callbacks forward one frame at a
 * time. Adding a child links it and, under a running parent, enters it; detaching runs exit,
 * optional clean-up and unlinking in that order. User code may change the action and timer lists
 * while a pass walks them, so stopped entries are only marked or emptied during a pass and erased
 * once the outermost pass ends. Entries also record the frame they were created in and wait for a
 * later one. Colour and transforms are worked out from the parent chain on each request, not
 * cached.
 */
#include "engine/core/Node.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

#include <algorithm>

namespace eng {

namespace {
// The frame the Director is in (or last finished); work started in it begins with the next one.
uint64_t currentFrame() {
    // Nodes can be built without an engine; work started then is stamped with frame 0 and becomes
    // eligible from frame 1.
    Services* engine = Services::current();
    return engine ? engine->director().getFrameCount() : 0;
}
} // namespace

Node::Node() = default;

Node::~Node() {
    // Children and listeners are shared through Ptr and may outlive this node, so their raw back
    // pointers must be cleared here or they would dangle.
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    for (auto& listener : listeners_) {
        listener->node_ = nullptr;
    }
    // Actions die with their node without a stop(): their target is already half destroyed. Scenes
    // are cleaned up (which stops everything) before they are released.
}

// ---- tree ------------------------------------------------------------------------------------------

void Node::addChild(const Ptr<Node>& child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(const Ptr<Node>& child, int localZOrder) {
    if (!child)
        return;
    insertChild(child, localZOrder);
}

void Node::addChild(const Ptr<Node>& child, int localZOrder, int tag) {
    if (!child)
        return;
    // Set before insertion so that the child's onEnter, which may run inside insertChild, already
    // sees the new tag.
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

// A node has at most one parent, so one that is still attached elsewhere must be removed there
// first. onEnter comes last, when parent, order and list entry are all in place for an override to
// use.
void Node::insertChild(const Ptr<Node>& child, int z) {
    if (child->parent_) {
        log::error("Node", "addChild: the child already has a parent; ignored");
        return;
    }
    child->parent_ = this;
    child->localZ_ = z;
    child->arrival_ = nextArrival_++;
    children_.push_back(child);
    childrenUnsorted_ = true;
    if (running_)
        child->onEnter();
}

// Takes a fresh arrival number even when z is unchanged, which moves the node above its equals.
// With A (arrival 0) and B (arrival 1) both at z 0, A.setLocalZOrder(0) gives A arrival 2, and A
// now draws after B.
void Node::setLocalZOrder(int z) {
    localZ_ = z;
    if (parent_) {
        arrival_ = parent_->nextArrival_++;
        parent_->childrenUnsorted_ = true;
    }
}

// Sorting is put off until someone asks for the order, so many additions in a row cost one sort.
// It reorders the mutable list inside const calls, so indices into children_ do not stay valid
// across getChildren().
void Node::sortChildrenIfNeeded() const {
    if (!childrenUnsorted_)
        return;
    std::stable_sort(children_.begin(), children_.end(), [](const Ptr<Node>& a, const Ptr<Node>& b) {
        if (a->localZ_ != b->localZ_)
            return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenUnsorted_ = false;
}

const std::vector<Ptr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::detachChild(size_t index, bool doCleanup) {
    Ptr<Node> child = children_[index]; // keeps the child alive until it is fully detached
    if (child->running_)
        child->onExit();
    // Clean-up follows onExit and precedes unlinking, so actions being stopped can still reach the
    // parent. Without clean-up, actions and callbacks stay on the node and go on if it is added
    // again.
    if (doCleanup)
        child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<long>(index));
}

void Node::removeChild(Node* child, bool doCleanup) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, doCleanup);
            return;
        }
    }
}

// If the parent held the last reference, this node is destroyed before the call returns, so
// callers must not touch it afterwards.
void Node::removeFromParentAndCleanup(bool doCleanup) {
    if (parent_)
        parent_->removeChild(this, doCleanup);
}

void Node::removeAllChildren() {
    // Working from the back avoids shifting the remaining entries, and testing for empty each time
    // also catches children added by an exit or stop handler.
    while (!children_.empty())
        detachChild(children_.size() - 1, true);
}

void Node::removeChildByTag(int tag, bool doCleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, doCleanup);
}

// Looks at direct children only, in their stored order, and does not trigger the sort; findByTag
// is the one that goes deeper.
Node* Node::getChildByTag(int tag) const {
    for (const auto& child : children_) {
        if (child->tag_ == tag)
            return child.get();
    }
    return nullptr;
}

Node* Node::findByTag(int tag) const {
    // Walks in draw order and tests each child before its descendants, so a match deep under an
    // earlier sibling wins over a later direct child.
    for (const auto& child : getChildren()) {
        if (child->tag_ == tag)
            return child.get();
        if (Node* found = child->findByTag(tag))
            return found;
    }
    return nullptr;
}

Node* Node::findByName(const std::string& name) const {
    for (const auto& child : getChildren()) {
        if (child->name_ == name)
            return child.get();
        if (Node* found = child->findByName(name))
            return found;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_)
        node = node->parent_;
    // The root of a detached subtree is usually not a Scene, and the cast then gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// ---- colour ----------------------------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
    // Only an unbroken chain of cascading parents counts: a parent with the switch off ends the
    // recursion, whatever its own ancestors have set. The division truncates, so 128 under a
    // parent showing 128 gives 16384 / 255 = 64.
    if (parent_ && parent_->cascadeOpacity_)
        return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
                static_cast<uint8_t>(color_.b * p.b / 255)};
    }
    return color_;
}

// ---- transforms ------------------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    Vec2 anchorPts = getAnchorPointInPoints();
    // When the anchor is ignored, the pivot moves by the anchor offset so that the unscaled,
    // unrotated origin sits at the position. For a 768 by 1024 layer at (0, 0) with anchor 0.5 the
    // pivot is (384, 512).
    Vec2 pivot = ignoreAnchor_ ? position_ + anchorPts : position_;
    float radians = degreesToRadians(rotation_);
    float c = std::cos(radians), s = std::sin(radians);
    // Clockwise rotation in a y-up space: (x, y) -> (x·c + y·s, −x·s + y·c).
    AffineTransform m;
    m.a = c * scaleX_;
    m.b = -s * scaleX_;
    m.c = s * scaleY_;
    m.d = c * scaleY_;
    // The translation is solved so that the anchor point lands on the pivot. For that same layer
    // at scale 0.5, tx is 384 - 192 = 192 and ty is 512 - 256 = 256, which keeps it centred.
    m.tx = pivot.x - (m.a * anchorPts.x + m.c * anchorPts.y);
    m.ty = pivot.y - (m.b * anchorPts.x + m.d * anchorPts.y);
    return m;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform m = getNodeToParentTransform();
    // Each ancestor goes on the left because its transform applies after those below it. The whole
    // chain is recomputed per call, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_)
        m = p->getNodeToParentTransform() * m;
    return m;
}

Rect Node::getBoundingBox() const {
    return transformRect(Rect(0, 0, size_.width, size_.height), getNodeToParentTransform());
}

// ---- actions ---------------------------------------------------------------------------------------

Action* Node::runAction(const Ptr<Action>& action) {
    if (!action)
        return nullptr;
    action->startWithTarget(this);
    // The frame stamp holds the first step back until the next frame, even if this node's pass for
    // the current frame is still to come.
    actions_.push_back({action, false, currentFrame()});
    return action.get();
}

void Node::stopAllActions() {
    // Stopping may run user code (a derived action's stop); take the list first.
    std::vector<RunningAction> stopping;
    stopping.swap(actions_);
    for (auto& running : stopping) {
        // Slots may already be empty when an action was stopped earlier in a pass that has not
        // compacted yet.
        if (running.action) {
            Ptr<Action> keep = running.action;
            keep->stop();
        }
    }
}

void Node::stopAction(Action* action) {
    for (auto& running : actions_) {
        if (running.action.get() == action) {
            Ptr<Action> keep = running.action;
            // The slot is emptied before stop() runs, so code called from there no longer finds or
            // counts this action. It is not erased here because advanceActions may be walking the
            // list by index.
            running.action.reset();
            keep->stop();
            break;
        }
    }
    compactActions();
}

void Node::stopActionByTag(int tag) {
    for (auto& running : actions_) {
        if (running.action && running.action->getTag() == tag) {
            Ptr<Action> keep = running.action;
            running.action.reset();
            keep->stop();
            break;
        }
    }
    compactActions();
}

void Node::stopAllActionsByTag(int tag) {
    for (auto& running : actions_) {
        if (running.action && running.action->getTag() == tag) {
            Ptr<Action> keep = running.action;
            running.action.reset();
            keep->stop();
        }
    }
    compactActions();
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& running : actions_) {
        if (running.action && running.action->getTag() == tag)
            return running.action.get();
    }
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& running : actions_)
        n += running.action ? 1 : 0;
    return n;
}

void Node::compactActions() {
    // While a pass is on, the entries must keep their positions; advanceActions calls this again
    // when its depth is back to 0.
    if (actionPassDepth_ > 0)
        return;
    actions_.erase(
        std::remove_if(actions_.begin(), actions_.end(), [](const RunningAction& r) { return !r.action; }),
        actions_.end());
}

void Node::advanceActions(double dt, uint64_t frame) {
    ++actionPassDepth_;
    // Actions started during this pass wait for the next frame.
    size_t count = actions_.size();
    // The second bound matters because a step may call stopAllActions, which swaps the list out
    // and leaves it shorter than count.
    for (size_t i = 0; i < count && i < actions_.size(); ++i) {
        if (!actions_[i].action || actions_[i].paused || actions_[i].startFrame >= frame)
            continue;
        // Holds the action through its own step, which may drop the node's reference to it.
        Ptr<Action> action = actions_[i].action;
        action->step(dt);
        if (action->isDone()) {
            // The step may have stopped or replaced the node's actions; remove this one only if still here.
            for (auto& running : actions_) {
                if (running.action == action) {
                    running.action.reset();
                    action->stop();
                    break;
                }
            }
        }
    }
    --actionPassDepth_;
    compactActions();
}

// ---- scheduled callbacks ---------------------------------------------------------------------------

void Node::schedule(Callback fn, const std::string& key, float interval, unsigned times, float delay) {
    // Zero calls means nothing is stored. With interval 0.5 and times 3 the calls fall due at 0.5,
    // 1.0 and 1.5 seconds; adding a delay of 2 makes them 2.0, 2.5 and 3.0.
    if (times == 0)
        return;
    for (auto& timer : timers_) {
        if (!timer.cancelled && timer.key == key) {
            timer.interval = interval;
            return;
        }
    }
    Timer timer;
    timer.key = key;
    timer.fn = std::move(fn);
    timer.interval = std::max(0.0f, interval);
    // Without a first delay the first call comes one interval after scheduling.
    timer.firstDelay = delay > 0 ? delay : timer.interval;
    timer.remaining = times;
    timer.startFrame = currentFrame();
    timers_.push_back(std::move(timer));
}

void Node::scheduleOnce(Callback fn, float delay, const std::string& key) {
    schedule(std::move(fn), key, 0, 1, delay);
}

void Node::unschedule(const std::string& key) {
    // Marks instead of erasing, since a callback may unschedule any key, its own included, while
    // advanceCallbacks is indexing the list.
    for (auto& timer : timers_) {
        if (timer.key == key)
            timer.cancelled = true;
    }
    compactTimers();
}

void Node::unscheduleAllCallbacks() {
    for (auto& timer : timers_)
        timer.cancelled = true;
    updateScheduled_ = false;
    compactTimers();
}

bool Node::isScheduled(const std::string& key) const {
    // A one-shot is marked cancelled before its callback runs, so inside that callback its own key
    // already reads as free and can be scheduled again.
    for (const auto& timer : timers_) {
        if (!timer.cancelled && timer.key == key)
            return true;
    }
    return false;
}

void Node::scheduleUpdate() {
    updateScheduled_ = true;
    // An update requested after pause() has to run, in line with actions and timers added to a
    // paused node.
    updatePaused_ = false;
}
void Node::unscheduleUpdate() {
    updateScheduled_ = false;
}

void Node::compactTimers() {
    if (timerPassDepth_ > 0)
        return;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                  timers_.end());
}

// Returns true when the timer has fired for the last time.
bool Node::fireTimer(Timer& timer, double dt) {
    timer.elapsed += dt;
    // A timer fires at most once per call. With interval 0.5 and elapsed 0.6 it fires and keeps
    // 0.1; after a long frame that brings elapsed to 1.2 it keeps 0.7, so the next call fires
    // again at once.
    double due = timer.firstDone ? timer.interval : timer.firstDelay;
    if (timer.elapsed < due - ActionInterval::kEpsilon)
        return false;
    // Time past the due moment carries over to the next interval.
    timer.elapsed = std::max(0.0, timer.elapsed - due);
    // An every-frame timer has no interval to credit, so time left over from its first delay is
    // dropped.
    if (timer.interval <= 0)
        timer.elapsed = 0;
    timer.firstDone = true;
    // kRepeatForever is tested first so that an endless timer is never counted down.
    bool last = timer.remaining != kRepeatForever && --timer.remaining == 0;
    if (last)
        timer.cancelled = true;
    Callback fn = timer.fn; // the callback may unschedule, and so destroy, its own timer entry
    // The callback gets the nominal period, not the time really passed; only a timer due every
    // frame gets dt. The timer reference must not be used after this call, because scheduling from
    // the callback can reallocate the list.
    fn(static_cast<float>(due > 0 ? due : dt));
    return last;
}

void Node::advanceCallbacks(double dt, uint64_t frame) {
    // update() comes before the timers and outside the timer pass, so callbacks it unschedules are
    // erased right away.
    if (updateScheduled_ && !updatePaused_)
        update(static_cast<float>(dt));
    ++timerPassDepth_;
    // Timers added by a callback lie beyond count and also carry the current frame number, so they
    // wait for the next frame.
    size_t count = timers_.size();
    for (size_t i = 0; i < count && i < timers_.size(); ++i) {
        if (timers_[i].cancelled || timers_[i].paused || timers_[i].startFrame >= frame)
            continue;
        fireTimer(timers_[i], dt);
    }
    --timerPassDepth_;
    compactTimers();
}

// ---- pausing ---------------------------------------------------------------------------------------

void Node::pause() {
    paused_ = true;
    // Flags only what exists now, and only on this node; children are not paused with it.
    updatePaused_ = updateScheduled_;
    for (auto& running : actions_)
        running.paused = true;
    for (auto& timer : timers_)
        timer.paused = true;
}

void Node::resume() {
    paused_ = false;
    updatePaused_ = false;
    for (auto& running : actions_)
        running.paused = false;
    for (auto& timer : timers_)
        timer.paused = false;
}

// Listeners, children and the running flag are left as they are, so a cleaned-up node can still
// receive input if it stays in the scene.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : children_)
        child->cleanup();
}

void Node::onEnter() {
    // Set before descending, so children entering see a running parent; onExit clears it first in
    // the same way.
    running_ = true;
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->onEnter();
}

void Node::onExit() {
    running_ = false;
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->onExit();
}

// ---- listeners -------------------------------------------------------------------------------------

void Node::addListener(const Ptr<EventListener>& listener) {
    // A listener belongs to one node at a time. Adding it again, even to the same node, does
    // nothing, so the list holds no duplicates.
    if (!listener || listener->node_)
        return;
    listener->node_ = this;
    listeners_.push_back(listener);
}

void Node::removeListener(EventListener* listener) {
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].get() == listener) {
            // Cleared before the erase, which may release the last reference and destroy the
            // listener.
            listener->node_ = nullptr;
            listeners_.erase(listeners_.begin() + static_cast<long>(i));
            return;
        }
    }
}

void Node::removeAllListeners() {
    for (auto& listener : listeners_)
        listener->node_ = nullptr;
    listeners_.clear();
}

// ---- layer and scene -------------------------------------------------------------------------------

namespace {
Size designSize() {
    // The fallback size lets layers and scenes be constructed when no engine exists.
    if (Services* engine = Services::current())
        return engine->director().getWinSize();
    return {768, 1024};
}
} // namespace

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // The size is read once, at construction. As a virtual call inside a constructor it runs the
    // version known to Layer, never an override in a class derived from it.
    setContentSize(designSize());
}

Scene::Scene() {
    // Same placement as Layer: the origin sits at the position while scaling works around the
    // centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(designSize());
}

} // namespace eng
