// Node: the element of the scene graph. Everything on screen is a node in the running scene's
// tree; a node holds its children, its placement (position, anchor, size, scale, rotation),
// its colour and opacity, and reaches the Director's Scheduler and ActionManager for its own
// call-backs and actions.
//
// Placement: the node-to-parent transform is
//   translate(position [+ anchorInPoints when ignoring the anchor]) * rotate * scale
//   * translate(-anchorInPoints),
// with anchorInPoints = anchorPoint * contentSize. So the anchor is the pivot of rotation and
// scale and, unless the node ignores it, the point that sits at `position`. Scenes and layers
// ignore it (a layer at (0, 0) covers the screen); everything else is placed by its anchor,
// the centre by default.
//
// Children are ordered by z order, then by the order they were added. visit() draws the
// children with z < 0, then the node itself, then the others. Invisible nodes and their
// subtrees are skipped.
//
// Life on stage: a node is "running" from onEnter() to onExit(). Its timers and actions only
// advance while it runs (they are paused otherwise, and actions run on a node that is not on
// stage wait until it is). cleanup() stops every action and timer of the subtree; removing a
// child does it by default. Subclasses that override the notifications must call the base.
//
// Colour and opacity are the node's own; they reach the children only when the node enables
// cascading (off by default). getDisplayedColor()/getDisplayedOpacity() give what to draw with.
//
// Mutation hazards: a node may be removed (or add and remove siblings) from inside an action
// call-back, a timer or a touch handler. The tree walks of enter/exit/clean-up iterate over a
// retained copy of the child list, so a child removed meanwhile stays alive until the walk has
// passed it; the action manager and the scheduler hold their node for the duration of a call.
// Drawing is different: visit() walks the live child list, so while a node is being visited
// its children cannot change. addChild, removeChild (and the calls built on it: by tag, all,
// from parent), reorderChild and setZOrder on a node that is being visited are refused with a
// warning in the log and change nothing; a draw that wants to change the tree schedules the
// change (scheduleOnce) for the next frame instead. Changing a node elsewhere in the tree, or
// one that is not on screen, is allowed during a draw.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;

    // -- Tree -------------------------------------------------------------------------------
    // Adds a child; a child that already has a parent, or that is this node or one of its
    // ancestors, is refused (reported, left unchanged).
    // The three overloads funnel into the last one: override that one to intercept all (and
    // bring the others back into scope with `using Node::addChild;`).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getZOrder() const { return zOrder_; }
    // Moves the node among its siblings (or just records the value when it has no parent).
    void setZOrder(int zOrder);

    // -- Placement --------------------------------------------------------------------------
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    Vec2 getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPointInPoints() const;
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void ignoreAnchorPointForPosition(bool ignore);
    virtual Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The uniform scale; meaningful when both scales are equal (x otherwise).
    float getScale() const { return scaleX_; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }

    // The node's own content rect (0, 0, contentSize) in the parent's space. Placement always
    // uses the size last given to setContentSize, whatever getContentSize() is overridden to say.
    Rect getBoundingBox() const;
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // -- Colour -----------------------------------------------------------------------------
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B color);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    Color3B getDisplayedColor() const { return displayedColor_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    // Called with the parent's displayed value when it changes (or the node joins a cascading
    // parent); passes its own on to the children when cascading. Override to refresh caches.
    virtual void updateDisplayedColor(Color3B parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // -- Stage ------------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops every action and timer of this node and its subtree.
    virtual void cleanup();

    // -- Drawing ----------------------------------------------------------------------------
    // Children below z 0, draw(), the other children; with renderer null only the transforms
    // are walked. parentToWorld is the parent's node-to-world transform.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    // This node's own drawing with its node-to-world transform; nothing for a plain node.
    virtual void draw(Renderer* renderer, const AffineTransform& world);

    // -- Scheduling -------------------------------------------------------------------------
    // update(dt) every frame, lower priorities first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // A member function of this node's class, every `interval` seconds (0: every frame),
    // `repeat` more times after the first run, the first run after `delay` if given.
    template <typename T>
    void schedule(void (T::*selector)(float), float interval = 0.f,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0.f) {
        scheduleSelector(static_cast<SEL_SCHEDULE>(selector), interval, repeat, delay);
    }
    // Exactly once, `delay` seconds from now.
    template <typename T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        scheduleSelector(static_cast<SEL_SCHEDULE>(selector), 0.f, 0, delay);
    }
    template <typename T>
    void unschedule(void (T::*selector)(float)) {
        unscheduleSelector(static_cast<SEL_SCHEDULE>(selector));
    }
    template <typename T>
    bool isScheduled(void (T::*selector)(float)) const {
        return isSelectorScheduled(static_cast<SEL_SCHEDULE>(selector));
    }
    // A function known by name (same timing rules).
    void schedule(const std::string& name, std::function<void(float)> fn, float interval = 0.f,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0.f);
    void scheduleOnce(const std::string& name, std::function<void(float)> fn, float delay);
    void unschedule(const std::string& name);
    bool isScheduled(const std::string& name) const;
    void unscheduleAllSelectors();

    // -- Actions ----------------------------------------------------------------------------
    // Runs action on this node and returns it; it waits while the node is off stage.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Suspends / resumes this node's timers and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Sets the node up after construction; false when it cannot be used. The create()
    // factories call it; code that constructs a node itself calls it once.
    virtual bool init();

protected:
    Node();

private:
    void scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void unscheduleSelector(SEL_SCHEDULE selector);
    bool isSelectorScheduled(SEL_SCHEDULE selector) const;
    void insertChild(Node* child);
    void detachChild(size_t index, bool cleanup);
    void markTransformDirty() { transformDirty_ = true; }
    // True, after a warning naming `change`, while this node's children are being visited.
    bool refusedWhileVisiting(const char* change) const;
    // Retained copy of the children for walks that call out to user code.
    std::vector<Node*> retainedChildren() const;
    static void releaseAll(const std::vector<Node*>& nodes);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // retained; sorted by (zOrder, arrival)
    uint64_t arrival_ = 0;         // insertion stamp among siblings
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    unsigned visiting_ = 0;  // visits of this node in progress (a visit may draw it again)

    Vec2 position_;
    Vec2 anchorPoint_{0.5f, 0.5f};
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;

    Color3B color_, displayedColor_;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    bool cascadeColor_ = false, cascadeOpacity_ = false;
};

}  // namespace engine
