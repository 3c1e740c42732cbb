/*
 * Drives the game one frame at a time: tick performs a requested scene switch, delivers held touch
 * ends, then advances the running scene and its transition. Scene requests made while a scene runs
 * are merely recorded, so callbacks can ask for a switch without pulling the scene from under
 * themselves. Input takes a separate path through deliver, which stamps it, shows it to the
 * observer and routes it to listeners; a touch's claims, made at its start, decide who hears the
 * rest. canDeliver ties the two paths together by silencing listeners while a switch is pending or
 * a transition runs.
 */
#include "engine/core/Director.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace eng {

namespace {
// Visits a tree in draw order: children below zero, the node, then the other children.
template <typename Fn> void visitInDrawOrder(Node* node, const Fn& fn) {
    // The first loop stops at the first child that is not below zero, so the children must already
    // be sorted by local z. The list is held by reference, so fn must not add or remove children.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visitInDrawOrder(children[i].get(), fn);
    fn(node);
    for (; i < children.size(); ++i)
        visitInDrawOrder(children[i].get(), fn);
}
} // namespace

std::string sceneName(const Scene* scene) {
    if (!scene)
        return "none";
    // A scene without children is named by its own class instead.
    const Node* named = scene->getChildrenCount() > 0 ? scene->getChildren().front().get() : scene;
    const char* mangled = typeid(*named).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc; the text has been copied into name by now,
    // and free accepts null.
    std::free(demangled);
    // Keeps what follows the last "::", so "eng::LevelScreen" becomes "LevelScreen".
    if (auto colon = name.rfind("::"); colon != std::string::npos)
        name = name.substr(colon + 2);
    return name;
}

void Director::sceneStarted() {
    log::info("Director", "scene ", sceneName(running_.get()));
    if (sceneObserver_)
        sceneObserver_(running_.get());
}

Director::Director() = default;

Director::~Director() {
    end();
}

void Director::end() {
    transition_ = {};
    if (running_)
        leaveStage(running_, true);
    running_.reset();
    // Stacked scenes already left the stage when they were pushed, so they need the cleanup but no
    // onExit.
    for (auto& scene : stack_)
        scene->cleanup();
    stack_.clear();
    pending_ = {};
    claims_.clear();
    heldEnds_.clear();
    touches_.clear();
}

// ---- scenes ----------------------------------------------------------------------------------------

void Director::runWithScene(const Ptr<Scene>& scene) {
    if (!scene)
        return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    // Set before onEnter, so code run from there already finds this scene as the running one. With
    // nothing to switch from, the scene enters at once rather than at the next tick.
    running_ = scene;
    running_->onEnter();
    sceneStarted();
}

void Director::replaceScene(const Ptr<Scene>& scene) {
    replaceScene(scene, TransitionKind::None, 0);
}

void Director::replaceScene(const Ptr<Scene>& scene, TransitionKind kind, double duration) {
    if (!scene)
        return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // One request is kept at a time: a later replace, push or pop before the next tick takes the
    // place of this one.
    pending_ = {scene, kind, duration, false, nullptr};
    pendingPop_ = false;
}

void Director::replaceScene(SceneMaker make, TransitionKind kind, double duration) {
    if (!make)
        return;
    if (!running_) {
        // With no scene running the maker is called right away and the scene enters without a
        // transition, whatever kind was asked for.
        replaceScene(make(), kind, duration);
        return;
    }
    pending_ = {nullptr, kind, duration, false, std::move(make)};
    pendingPop_ = false;
}

void Director::pushScene(const Ptr<Scene>& scene) {
    if (!scene)
        return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    pending_ = {scene, TransitionKind::None, 0, true, nullptr};
    pendingPop_ = false;
}

void Director::popScene() {
    // The bottom scene cannot be popped; the request is ignored, and a switch already pending
    // stays.
    if (stack_.empty())
        return;
    pending_ = {};
    pendingPop_ = true;
}

// Without cleanup the scene only exits, which is what a pushed scene needs to be entered again
// later.
void Director::leaveStage(const Ptr<Scene>& scene, bool cleanup) {
    if (scene->isRunning())
        scene->onExit();
    if (cleanup)
        scene->cleanup();
}

void Director::performPendingSwitch() {
    if (!isSceneSwitchPending())
        return;
    Ptr<Scene> outgoing = running_;
    Ptr<Scene> incoming;
    // The request is copied and cleared before any callback runs, so a switch asked for by the
    // maker, the hook or onEnter is kept for the next tick instead of being wiped.
    PendingSwitch request = pending_;
    pending_ = {};
    if (pendingPop_) {
        pendingPop_ = false;
        // popScene emptied pending_, so request carries no push and no transition: the scene on
        // top is cleaned up and the one below enters directly.
        incoming = stack_.back();
        stack_.pop_back();
    } else {
        incoming = request.scene;
    }
    if (!incoming && request.make)
        incoming = request.make(); // its pictures start loading now, as the old scene's are let go
    // Tested before anything is torn down, so the running scene, its transition and its claims all
    // survive a maker that returns null.
    if (!incoming) {
        log::error("Director", "the next scene could not be made; the scene stays as it is");
        return;
    }
    // A transition still running ends now: its outgoing scene is dropped.
    transition_ = {};
    // Fingers still down lose their claims here, so their later moves and ends reach nobody in the
    // new scene.
    claims_.clear();
    touches_.clear();
    // The hook runs while the outgoing scene is still on the stage and before the incoming one has
    // entered.
    if (switchHook_)
        switchHook_(outgoing.get(), incoming.get());
    if (request.push) {
        // A pushed-over scene is not cleaned up, since popScene may bring it back.
        leaveStage(outgoing, false);
        stack_.push_back(outgoing);
    } else {
        leaveStage(outgoing, true);
    }
    running_ = incoming;
    running_->onEnter();
    sceneStarted();
    // A transition needs both a kind and a positive length; Fade with duration 0 is a plain cut.
    if (request.kind != TransitionKind::None && request.duration > 0) {
        transition_.kind = request.kind;
        transition_.duration = request.duration;
        transition_.outgoing = outgoing;
    }
}

// ---- time ------------------------------------------------------------------------------------------

void Director::tick() {
    // frames_ counts paused frames as well, while timeFrames_ below stands still, so getTime does
    // not move during a pause.
    ++frames_;
    // The switch comes before the pause test, so scenes can change while time is stopped.
    performPendingSwitch();
    deliverHeldEnds();
    if (paused_)
        return;
    ++timeFrames_;
    if (running_)
        advanceScene(interval_);
    if (transition_.kind != TransitionKind::None) {
        transition_.elapsed += interval_;
        // The tolerance absorbs rounding: at 1/60 s a half-second transition should end on its
        // 30th tick, though the sum may fall just short of 0.5. The tick that made the switch
        // counts as the first.
        if (transition_.elapsed >= transition_.duration - 1e-9)
            transition_ = {};
    }
}

void Director::advanceScene(double dt) {
    Ptr<Scene> scene = running_; // a callback may replace the scene; it lives to the end of the frame
    updateList_.clear();
    // The list is fixed before any callback runs, so nodes added during the frame wait for the
    // next one, and changes to the tree cannot upset the loops.
    visitInDrawOrder(scene.get(), [this](Node* node) { updateList_.emplace_back(node); });
    for (auto& node : updateList_) {
        // Asked again for each node, because an earlier action may have taken it off the stage.
        // The second loop repeats the test for the same reason.
        if (node->isRunning())
            node->advanceActions(dt, frames_);
    }
    for (auto& node : updateList_) {
        if (node->isRunning())
            node->advanceCallbacks(dt, frames_);
    }
    // Drops the references so that removed nodes are not kept alive until the next frame; the
    // vector keeps its capacity.
    updateList_.clear();
}

// ---- resolution ------------------------------------------------------------------------------------

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A size that is not positive leaves the old size and the old policy in force.
    if (width <= 0 || height <= 0)
        return;
    design_ = {width, height};
    policy_ = policy;
}

// The height is flipped after scaling. With a design of 768 x 1024 in a frame of 384 x 512, window
// point (100, 50) becomes (200, 924), and convertToUI turns that back into (100, 50).
Vec2 Director::convertToGL(Vec2 view) const {
    float sx = frame_.width > 0 ? design_.width / frame_.width : 1;
    float sy = frame_.height > 0 ? design_.height / frame_.height : 1;
    return {view.x * sx, design_.height - view.y * sy};
}

Vec2 Director::convertToUI(Vec2 gl) const {
    float sx = design_.width > 0 ? frame_.width / design_.width : 1;
    float sy = design_.height > 0 ? frame_.height / design_.height : 1;
    return {gl.x * sx, (design_.height - gl.y) * sy};
}

// ---- input -----------------------------------------------------------------------------------------

bool Director::canDeliver() const {
    return deliveryEnabled_ && running_ && !isInTransition() && !isSceneSwitchPending();
}

bool Director::canReceive(const EventListener& listener) {
    Node* node = listener.getNode();
    return listener.isEnabled() && node && node->isRunning() && !node->isPaused();
}

void Director::collectTouchListeners(std::vector<Ptr<TouchListener>>& out) const {
    struct Entry {
        Ptr<TouchListener> listener;
        float globalZ;
        size_t order;
    };
    std::vector<Entry> entries;
    size_t order = 0;
    visitInDrawOrder(running_.get(), [&](Node* node) {
        for (const auto& l : node->getListeners()) {
            if (auto* touch = dynamic_cast<TouchListener*>(l.get()))
                entries.push_back({Ptr<TouchListener>(touch), node->getGlobalZOrder(), order});
        }
        // Counts nodes, not listeners: listeners of one node tie, and the stable sort keeps them
        // in the node's own order.
        ++order;
    });
    // The top-most drawn node is asked first.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Global z outranks draw order. Nodes drawn 1st, 2nd and 3rd with global z 1, 0 and 0 are
        // asked in the order 1st, 3rd, 2nd.
        if (a.globalZ != b.globalZ)
            return a.globalZ > b.globalZ;
        return a.order > b.order;
    });
    for (auto& e : entries)
        out.push_back(std::move(e.listener));
}

// Keys go out in plain draw order, lowest node first; global z is not considered.
void Director::collectKeyListeners(std::vector<Ptr<KeyListener>>& out) const {
    visitInDrawOrder(running_.get(), [&](Node* node) {
        for (const auto& l : node->getListeners()) {
            if (auto* key = dynamic_cast<KeyListener*>(l.get()))
                out.emplace_back(key);
        }
    });
}

Touch& Director::touchFor(int id, Vec2 designPoint, bool began) {
    Touch& touch = touches_[id];
    touch.id = id;
    // A touch that begins at (10, 10) has that as its previous point too; after a move to (14, 10)
    // the previous point is still (10, 10), and the next move makes it (14, 10).
    touch.previousLocation = began ? designPoint : touch.location;
    if (began)
        touch.startLocation = designPoint;
    touch.location = designPoint;
    touch.viewLocation = convertToUI(designPoint);
    return touch;
}

void Director::deliver(InputEvent event) {
    // Overwrites whatever frame the caller put in, which is why the wrappers below can pass 0.
    event.frame = frames_;
    // The observer comes before the delivery tests, so it also sees input that no listener
    // receives.
    if (inputObserver_)
        inputObserver_(event);
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::TouchDown:
        beginTouch(event.id, event.point);
        break;
    case Kind::TouchMove:
        moveTouch(event.id, event.point);
        break;
    case Kind::TouchUp:
        finishTouch(event.id, event.point, false);
        break;
    case Kind::TouchCancel:
        finishTouch(event.id, event.point, true);
        break;
    case Kind::KeyDown:
        pressKey(event.key);
        break;
    case Kind::KeyUp:
        releaseKey(event.key);
        break;
    case Kind::Background:
    case Kind::Foreground:
        break;
    }
}

void Director::touchBegan(int id, Vec2 viewPoint) {
    deliver({InputEvent::Kind::TouchDown, 0, id, convertToGL(viewPoint), KeyCode::Unknown});
}
void Director::touchMoved(int id, Vec2 viewPoint) {
    deliver({InputEvent::Kind::TouchMove, 0, id, convertToGL(viewPoint), KeyCode::Unknown});
}
void Director::touchEnded(int id, Vec2 viewPoint) {
    deliver({InputEvent::Kind::TouchUp, 0, id, convertToGL(viewPoint), KeyCode::Unknown});
}
void Director::touchCancelled(int id, Vec2 viewPoint) {
    deliver({InputEvent::Kind::TouchCancel, 0, id, convertToGL(viewPoint), KeyCode::Unknown});
}
void Director::keyPressed(KeyCode key) {
    deliver({InputEvent::Kind::KeyDown, 0, 0, {}, key});
}
void Director::keyReleased(KeyCode key) {
    deliver({InputEvent::Kind::KeyUp, 0, 0, {}, key});
}

void Director::beginTouch(int id, Vec2 designPoint) {
    // A new touch with the same id replaces an old claim, whose listeners get no end for it.
    claims_.erase(id);
    // Held cancels go first, so a listener hears the end of its old touch before a new one begins.
    // Their handlers may request a switch, hence the test after this call.
    deliverHeldEnds();
    if (!canDeliver())
        return;
    // A copy, because a callback could change touches_ while the listeners are being asked.
    Touch touch = touchFor(id, designPoint, true);
    std::vector<Ptr<TouchListener>> listeners;
    collectTouchListeners(listeners);
    std::vector<Claim> claimed;
    for (auto& listener : listeners) {
        if (!canReceive(*listener) || !listener->onTouchBegan)
            continue;
        if (!listener->onTouchBegan(touch))
            continue;
        claimed.push_back({listener});
        // A listener that does not swallow shares the touch, so several may claim it. The loop
        // also stops when the callback just made has ended delivery.
        if (listener->isSwallowTouches() || !canDeliver())
            break;
    }
    if (!claimed.empty())
        claims_[id] = std::move(claimed);
}

void Director::moveTouch(int id, Vec2 designPoint) {
    auto it = claims_.find(id);
    if (it == claims_.end())
        return;
    Touch touch = touchFor(id, designPoint, false);
    std::vector<Claim> claimers = it->second; // a callback may end the claim
    for (auto& claim : claimers) {
        if (!canDeliver())
            return;
        if (canReceive(*claim.listener) && claim.listener->onTouchMoved)
            claim.listener->onTouchMoved(touch);
    }
}

void Director::finishTouch(int id, Vec2 designPoint, bool cancelled) {
    auto it = claims_.find(id);
    if (it == claims_.end()) {
        // An unclaimed touch still left a record in touches_ when it began, and it is removed
        // here.
        touches_.erase(id);
        return;
    }
    Touch touch = touchFor(id, designPoint, false);
    std::vector<Claim> claimers = std::move(it->second);
    // The claim is removed before any handler runs, so a handler that causes more input for this
    // id finds the touch already finished.
    claims_.erase(it);
    touches_.erase(id);
    for (auto& claim : claimers) {
        if (!canDeliver())
            return;
        Node* node = claim.listener->getNode();
        // An enabled listener on a paused node that is still on stage gets its end later; one that
        // is switched off or off stage gets none.
        if (claim.listener->isEnabled() && node && node->isRunning() && node->isPaused()) {
            heldEnds_.push_back({claim.listener, touch});
            continue;
        }
        if (!canReceive(*claim.listener))
            continue;
        // A cancel falls back to onTouchEnded when no cancel handler is set, so such a listener
        // still learns that the finger has gone.
        auto& handler = cancelled && claim.listener->onTouchCancelled ? claim.listener->onTouchCancelled
                                                                      : claim.listener->onTouchEnded;
        if (handler)
            handler(touch);
    }
}

void Director::deliverHeldEnds() {
    if (heldEnds_.empty() || !canDeliver())
        return;
    // The list is taken out first, since ends that cannot go out yet are put back into heldEnds_
    // during the loop.
    std::vector<HeldEnd> held = std::move(heldEnds_);
    heldEnds_.clear();
    for (size_t i = 0; i < held.size(); ++i) {
        TouchListener& listener = *held[i].listener;
        Node* node = listener.getNode();
        if (!node || !node->isRunning())
            continue; // its scene is gone, and the touch with it
        // canDeliver is asked again because a handler may have requested a switch; the remaining
        // ends then wait for a later call.
        if (node->isPaused() || !canDeliver()) {
            heldEnds_.push_back(std::move(held[i]));
            continue;
        }
        if (!listener.isEnabled())
            continue;
        // Even a normal lift arrives as a cancel after the wait, so a button does not act on a
        // release from before the pause.
        auto& handler = listener.onTouchCancelled ? listener.onTouchCancelled : listener.onTouchEnded;
        if (handler)
            handler(held[i].touch);
    }
}

void Director::pressKey(KeyCode key) {
    if (!canDeliver())
        return;
    // The listeners are gathered before the first handler runs, so handlers may change the tree;
    // canReceive then skips those that have left the stage.
    std::vector<Ptr<KeyListener>> listeners;
    collectKeyListeners(listeners);
    for (auto& listener : listeners) {
        if (canDeliver() && canReceive(*listener) && listener->onKeyPressed)
            listener->onKeyPressed(key);
    }
}

// Presses are not remembered, so a listener can get a release whose press went to an earlier
// scene.
void Director::releaseKey(KeyCode key) {
    if (!canDeliver())
        return;
    std::vector<Ptr<KeyListener>> listeners;
    collectKeyListeners(listeners);
    for (auto& listener : listeners) {
        if (canDeliver() && canReceive(*listener) && listener->onKeyReleased)
            listener->onKeyReleased(key);
    }
}

} // namespace eng
