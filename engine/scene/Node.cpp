// The scene-graph node: tree, placement, colour, stage notifications, schedules and actions.
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Keeps a retained, sorted child list and pushes state down through it: stage notifications,
// clean-up, displayed colour and the world transform used in drawing. Tree changes pass through
// addChild() or detachChild(), which keep the parent pointer, the reference count and the stage
// state in step, or through reorderChild(), which only moves a child. The local transform is
// cached and rebuilt on demand after a placement setter marks it dirty. Timers and actions live in
// the Director's scheduler and action manager, keyed by the node and started paused while it is
// off stage.
Scheduler& scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager& actions() {
    return Director::getInstance()->getActionManager();
}

// One counter serves all nodes, so a later stamp is larger whichever parent it is used under. It
// breaks ties between siblings of equal z order.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

// The product is computed as int, so 255 * 255 does not overflow. 255 leaves the other factor
// unchanged, and other results round down: 128 * 128 / 255 gives 64.
uint8_t mul(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A node may die with schedules left (removed without clean-up, never on stage again).
    scheduler().unscheduleAllForTarget(this);
    // A child may outlive this node if someone else retains it, so its parent pointer is cleared
    // before the tree's reference is dropped.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() {
    auto* n = new Node();
    return autoreleasedIf(n, n->init());
}

bool Node::init() {
    return true;
}

// -- Tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || refusedWhileVisiting("addChild")) return;
    if (child->parent_) {
        logWrite(LogPriority::Warn, "engine",
                 "addChild of a node that already has a parent (tag " +
                     std::to_string(child->tag_) + ")");
        return;
    }
    // A node under itself would make every walk of the tree endless.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            logWrite(LogPriority::Warn, "engine", "addChild of a node to its own subtree refused");
            return;
        }
    }
    // This is the tree's reference; detachChild() or the destructor gives it back.
    child->retain();
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->parent_ = this;
    // The stamp and the z order form the sort key, so both must be set before insertChild()
    // searches the list.
    child->arrival_ = nextArrival();
    insertChild(child);
    // Displayed values are brought up to date before onEnter(), so the child enters the stage with
    // its final colour and opacity.
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    // A parent already on stage has had its own notifications, so the new child gets both at once.
    // Otherwise the child waits for the parent's onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child) {
    auto before = [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    };
    // The binary search relies on the list being sorted already. With siblings at z 0, 0, 2, a new
    // child at z 0 has the latest stamp and goes in at index 2, after its equals.
    children_.insert(std::upper_bound(children_.begin(), children_.end(), child, before), child);
}

// The index must be valid. The order is exit, clean-up, erase, release; the release comes last
// because it may delete the child.
void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    // Exit first, while the child is still in the tree, as its onExit may look at its parent.
    if (child->isRunning()) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have removed other children: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If those call-backs already removed the child, that nested removal also dropped the tree's
    // reference, and a second release would be one too many.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || refusedWhileVisiting("removeChild")) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// Children go from the back, so erasing shifts no siblings. The size is read again on each pass
// because an onExit() may remove or add children.
void Node::removeAllChildren(bool cleanup) {
    if (refusedWhileVisiting("removeAllChildren")) return;
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (refusedWhileVisiting("reorderChild")) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The child leaves the list before its key changes, since changing it in place would break the
    // sort that insertChild() depends on.
    children_.erase(it);
    child->zOrder_ = zOrder;
    // A fresh stamp puts the child after its siblings of the same z order, even when the z order
    // passed in is the one it had.
    child->arrival_ = nextArrival();
    insertChild(child);
}

void Node::setZOrder(int zOrder) {
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

Node* Node::getChildByTag(int tag) const {
    // This is also the tag of a node that was given none, so searching for it would return an
    // arbitrary untagged child.
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

bool Node::refusedWhileVisiting(const char* change) const {
    if (visiting_ == 0) return false;
    logWrite(LogPriority::Warn, "engine",
             std::string(change) + " on a node whose children are being drawn refused (tag " +
                 std::to_string(tag_) + ")");
    return true;
}

// Must be paired with releaseAll() on the returned list, or the children leak.
std::vector<Node*> Node::retainedChildren() const {
    for (Node* child : children_) child->retain();
    return children_;
}

void Node::releaseAll(const std::vector<Node*>& nodes) {
    for (Node* n : nodes) n->release();
}

// -- Placement -------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    // The node's own size, not the virtual getContentSize(): a subclass that reports another
    // size (a scroll view reports its content's) is still placed by its own.
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

// Scale and rotation pivot on the anchor. For size 100 x 40, anchor (0.5, 0.5), position (200,
// 100) and scale 2, the anchor is (50, 20) and the translation is (200 - 100, 100 - 40) = (100,
// 60), so the node spans (100, 60) to (300, 140) around its position.
const AffineTransform& Node::nodeToParentTransform() const {
    if (transformDirty_) {
        // translate(t) * rotate * scale * translate(-anchor), multiplied out.
        const Vec2 anchor = getAnchorPointInPoints();
        // Adding the anchor here cancels its later subtraction when there is no scale or rotation,
        // which leaves the bottom-left corner at the position.
        const Vec2 t = ignoreAnchor_ ? position_ + anchor : position_;
        float cs = 1.f, sn = 0.f;
        // Unrotated nodes skip the trigonometry and keep exact 1 and 0 factors.
        if (rotation_ != 0.f) {
            const AffineTransform r = AffineTransform::rotation(rotation_);
            cs = r.a;
            sn = r.b;
        }
        const float a = cs * scaleX_, b = sn * scaleX_, c = -sn * scaleY_, d = cs * scaleY_;
        transform_ = {
            a, b, c, d, t.x - (a * anchor.x + c * anchor.y), t.y - (b * anchor.x + d * anchor.y)};
        transformDirty_ = false;
    }
    return transform_;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Ancestors are applied on the left, from the parent up to the root. The product is not
    // cached, so each call costs a walk up the tree.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

// -- Colour ----------------------------------------------------------------------------------

void Node::setColor(Color3B color) {
    color_ = color;
    // White is the neutral factor for mul(), so a node under a parent that does not cascade shows
    // its own colour. Opacity uses 255 in the same way.
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_
                                                           : Color3B::white());
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedColor(Color3B parent) {
    displayedColor_ = {mul(color_.r, parent.r), mul(color_.g, parent.g), mul(color_.b, parent.b)};
    // The recursion ends at a node that does not cascade, so its subtree keeps its displayed
    // values.
    if (cascadeColor_)
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::updateDisplayedOpacity(uint8_t parent) {
    displayedOpacity_ = mul(opacity_, parent);
    if (cascadeOpacity_)
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    // Children show their own colour again when cascading stops.
    const Color3B pass = enabled ? displayedColor_ : Color3B::white();
    for (Node* child : children_) child->updateDisplayedColor(pass);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    const uint8_t pass = enabled ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(pass);
}

// -- Stage -----------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk so that a child added by a call-back is entered by addChild(). It is
    // missing from the copied list, so it is not entered twice. The parent check below skips
    // children that a sibling's onEnter() removed.
    running_ = true;
    const auto kids = retainedChildren();
    for (Node* child : kids)
        if (child->parent_ == this) child->onEnter();
    releaseAll(kids);
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    const auto kids = retainedChildren();
    for (Node* child : kids)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    releaseAll(kids);
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added during the walk is not entered on a node
    // that is leaving the stage.
    running_ = false;
    const auto kids = retainedChildren();
    for (Node* child : kids)
        if (child->parent_ == this) child->onExit();
    releaseAll(kids);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    const auto kids = retainedChildren();
    // There is no parent check here, unlike in the stage walks: a child detached meanwhile still
    // has its timers and actions stopped.
    for (Node* child : kids) child->cleanup();
    releaseAll(kids);
}

// -- Drawing ---------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    const AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    // From here to the decrement, changes to this node's child list are refused, which keeps the
    // index and the vector's storage valid. It is a count, not a flag, so a nested visit does not
    // lift the ban early.
    ++visiting_;
    size_t i = 0;
    // The list is sorted by z order, so one index splits it: this loop stops at the first child
    // with z 0 or more, and the loop after draw() goes on from there.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
    --visiting_;
}

void Node::draw(Renderer*, const AffineTransform&) {}

// -- Scheduling ------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a bare pointer to the node; the destructor's unscheduling keeps it from
    // being called on a dead one. The last argument starts the timer paused while the node is off
    // stage, and onEnter() resumes it.
    scheduler().scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    scheduler().schedule(this, selector, interval, repeat, delay, !running_);
}

void Node::unscheduleSelector(SEL_SCHEDULE selector) {
    scheduler().unschedule(this, selector);
}

bool Node::isSelectorScheduled(SEL_SCHEDULE selector) const {
    return scheduler().isScheduled(this, selector);
}

void Node::schedule(const std::string& name, std::function<void(float)> fn, float interval,
                    unsigned repeat, float delay) {
    scheduler().schedule(this, name, std::move(fn), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(const std::string& name, std::function<void(float)> fn, float delay) {
    // A repeat count of 0 means no runs after the first, so the interval has no effect.
    schedule(name, std::move(fn), 0.f, 0, delay);
}

void Node::unschedule(const std::string& name) {
    scheduler().unschedule(this, name);
}

bool Node::isScheduled(const std::string& name) const {
    return scheduler().isScheduled(this, name);
}

void Node::unscheduleAllSelectors() {
    scheduler().unscheduleAllForTarget(this);
}

// -- Actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

}  // namespace engine
