/*
 * Shows a container node through a fixed window and lets one finger drag it and two fingers zoom
 * it. Content added to the view is handed on to the container, whose position and scale are the
 * scroll state; the drag limits minInset and maxInset are derived from them and need updateInset
 * before a clamp. A drag keeps its last step in scrollDistance, which a per-frame step spends as a
 * fling once the last finger lifts. When the fling ends, relocateContainer springs position and
 * scale back into their resting range.
 */
#include "ZqScrollView.h"

#include <algorithm>
#include <cmath>

#include "ZqScissorStack.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"

namespace {

constexpr int kTouchPriority = -130;
// A fling loses 5 % of its speed every frame and ends below one point per frame.
constexpr float kDecelerationRate = 0.95f;
constexpr float kDecelerationStopDistance = 1.f;
constexpr float kBounceSeconds = 0.15f;
constexpr float kAnimatedZoomSeconds = 0.15f;
// A zoom range other than 1..1 lets a pinch overshoot it by this factor before springing back.
constexpr float kZoomOvershoot = 1.4f;

engine::TouchDispatcher& dispatcher() {
    return engine::Director::getInstance()->getTouchDispatcher();
}

// With lo 60 and hi 40, every p gives 60. std::clamp would not do here, as it requires lo <= hi.
engine::Vec2 clampVec(engine::Vec2 p, engine::Vec2 lo, engine::Vec2 hi) {
    // The lower limit wins when the limits cross (a container smaller than the view).
    return {std::max(std::min(p.x, hi.x), lo.x), std::max(std::min(p.y, hi.y), lo.y)};
}

// The container of a view that was given none.
engine::Node* emptyContainer() {
    engine::Node* node = engine::Layer::create();
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint({0.f, 0.f});
    return node;
}

}  // namespace

ZqScrollView* ZqScrollView::create() {
    return create({200.f, 200.f}, nullptr);
}

ZqScrollView* ZqScrollView::create(engine::Size size, engine::Node* container) {
    auto* view = new ZqScrollView();
    return autoreleasedIf(view, view->initWithViewSize(size, container));
}

ZqScrollView::~ZqScrollView() = default;

bool ZqScrollView::initWithViewSize(engine::Size size, engine::Node* node) {
    if (!engine::Layer::init()) return false;
    // Set before addChild below, which tells the container from ordinary content by comparing
    // pointers.
    container = node ? node : emptyContainer();
    setViewSize(size);
    setTouchEnabled(true);
    container->setPosition(0.f, 0.f);
    addChild(container);
    return true;
}

void ZqScrollView::setViewSize(engine::Size size) {
    viewSize = size;
    // Names the base class on purpose: the view's own setContentSize would resize the container
    // instead of the window.
    engine::Layer::setContentSize(size);
}

void ZqScrollView::setContainer(engine::Node* node) {
    removeAllChildren(true);
    // Without a node the view goes on with an empty container rather than a dangling one.
    container = node ? node : emptyContainer();
    // With its anchor at the lower left, the container's position is where the content's corner
    // lies in the window and scaling grows from that corner. The arithmetic of minContainerOffset
    // relies on both.
    container->ignoreAnchorPointForPosition(false);
    container->setAnchorPoint({0.f, 0.f});
    addChild(container);
    setViewSize(viewSize);
}

// The size of what is scrolled, not of the window, which is viewSize.
engine::Size ZqScrollView::getContentSize() const {
    return container ? container->getContentSize() : engine::Size();
}

void ZqScrollView::setContentSize(engine::Size size) {
    // The layer's own set-up sets a size before there is a container: that one is the view's.
    if (!container) return engine::Layer::setContentSize(size);
    container->setContentSize(size);
    updateInset();
}

// A null child is refused as the engine's addChild refuses it.
void ZqScrollView::addChild(engine::Node* child) {
    if (child) addChild(child, child->getZOrder(), child->getTag());
}

void ZqScrollView::addChild(engine::Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->getTag());
}

// Only the container becomes a child of the layer itself; other nodes go into the container so
// that they scroll and zoom with it. Before there is a container, the child is not added.
void ZqScrollView::addChild(engine::Node* child, int zOrder, int tag) {
    if (child == container) {
        engine::Layer::addChild(child, zOrder, tag);
    } else if (container) {
        container->addChild(child, zOrder, tag);
    }
}

void ZqScrollView::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    // Leaves before the push, so that a hidden view keeps the scissor stack balanced.
    if (!isVisible()) return;
    ZqScissorStack* clip = ZqScissorStack::shareZqScissorStack();
    // The rectangle is in the view's own space and so needs the view's transform added, while
    // Layer::visit below is given the parent's.
    clip->push(renderer, parentToWorld.concat(nodeToParentTransform()), 0.f, 0.f, viewSize.width,
               viewSize.height);
    engine::Layer::visit(renderer, parentToWorld);
    clip->pop();
}

void ZqScrollView::onExit() {
    // Fingers that were down when the view left the stage never end here.
    touches.clear();
    dragging = false;
    zooming = false;
    engine::Layer::onExit();
}

void ZqScrollView::registerWithTouchDispatcher() {
    // Registered without swallowing, so a button on the content still gets a touch that may turn
    // into a drag; a ZqMenu lets go by itself after kScrollSlop points of travel.
    dispatcher().addTargetedDelegate(this, kTouchPriority, false);
}

engine::Vec2 ZqScrollView::getContentOffset() const {
    return container->getPosition();
}

void ZqScrollView::setContentOffset(engine::Vec2 offset, bool animated) {
    if (animated) return;
    container->setPosition(offset);
}

// Scale and move run side by side for the same time, so the content reaches both targets together.
void ZqScrollView::setContentOffsetInDuration(engine::Vec2 offset, float scale, float duration) {
    container->runAction(engine::ScaleTo::create(duration, scale));
    container->runAction(engine::MoveTo::create(duration, offset));
}

// The offset at which the content's right and top edges meet the window's. Content 500 wide at
// scale 1 in a window 200 wide gives -300; content only 100 wide gives +100, a lower limit above
// the origin.
engine::Vec2 ZqScrollView::minContainerOffset() const {
    const engine::Size size = container->getContentSize();
    return {viewSize.width - size.width * container->getScaleX(),
            viewSize.height - size.height * container->getScaleY()};
}

// Widens the resting range by a share of the window, so a drag can pull past the ends. With a
// ratio of 0.2 and a window 200 wide, a resting minimum of -300 becomes -340. Depends on the
// container's size and scale, so it has to run again after either changes.
void ZqScrollView::updateInset() {
    if (!container) return;
    const engine::Vec2 overscroll(viewSize.width * insetRatio, viewSize.height * insetRatio);
    maxInset = maxContainerOffset() + overscroll;
    minInset = minContainerOffset() - overscroll;
}

void ZqScrollView::setInsetRadio(float ratio) {
    // A tiny ratio instead of zero keeps the insets just off the resting limits. Otherwise an axis
    // resting at its limit would count as atLimit in deaccelerateScrolling and end a fling along
    // the other axis at its first step.
    insetRatio = ratio <= 0.f ? 0.0001f : ratio;
    updateInset();
}

engine::Vec2 ZqScrollView::clampToInsets(engine::Vec2 position) const {
    return clampVec(position, minInset, maxInset);
}

// Works out the final scale and position by trying them on the container, then restores the old
// ones and animates to the result. The unnamed argument has no effect.
void ZqScrollView::relocateContainer(bool) {
    const float oldScale = container->getScale();
    const engine::Vec2 oldPosition = container->getPosition();
    const float scale = std::clamp(oldScale, zoomRangeMin, zoomRangeMax);

    // The container position at the final scale that keeps the view's centre where it is.
    const engine::Rect box = getBoundingBox();
    const engine::Vec2 centre = getParent()
                                    ? getParent()->convertToWorldSpace({box.midX(), box.midY()})
                                    : engine::Vec2(box.midX(), box.midY());
    const engine::Vec2 inContainer = container->convertToNodeSpace(centre);
    container->setScale(scale);
    engine::Vec2 target = oldPosition + convertToNodeSpace(centre) -
                          convertToNodeSpace(container->convertToWorldSpace(inContainer));

    // Read while the final scale is still set: content 500 wide in a window of 200 has its limit
    // at -300 for scale 1 but at -800 for scale 2.
    const engine::Vec2 lo = minContainerOffset();
    const engine::Vec2 hi = maxContainerOffset();
    // Here the upper limit wins: content smaller than the view rests at the origin.
    if (direction != ZqScrollViewDirectionVertical)
        target.x = std::min(std::max(target.x, lo.x), hi.x);
    // An axis the view does not scroll along is left unclamped.
    if (direction != ZqScrollViewDirectionHorizontal)
        target.y = std::min(std::max(target.y, lo.y), hi.y);

    // The trial is undone before anything is drawn, so the animation starts from what the player
    // sees.
    container->setScale(oldScale);
    container->setPosition(oldPosition);
    setContentOffsetInDuration(target, scale, kBounceSeconds);
}

float ZqScrollView::getZoomScale() const {
    return container->getScale();
}

// Scales about a fixed point: it notes which container point lies there, scales, then moves the
// container by the distance that point has shifted. Doubling from scale 1 about (100, 100), with
// the container at the origin, sends the point to (200, 200), so the offset is (-100, -100).
void ZqScrollView::setZoomScale(float s) {
    updateInset();
    const engine::Vec2 centreInView =
        touchLength != 0.f ? touchPoint
                           : engine::Vec2(viewSize.width * 0.5f, viewSize.height * 0.5f);
    const engine::Vec2 centre = convertToWorldSpace(centreInView);
    const engine::Vec2 inContainer = container->convertToNodeSpace(centre);
    container->setScale(std::clamp(s, minScale, maxScale));
    engine::Vec2 offset =
        centreInView - convertToNodeSpace(container->convertToWorldSpace(inContainer));
    // During a pinch the content also follows the fingers: the travel of their midpoint is added,
    // and touchPoint moves on so that it is counted once.
    if (touches.size() == 2) {
        const engine::Vec2 mid = midpointInView();
        offset += mid - touchPoint;
        touchPoint = mid;
    }
    setContentOffset(container->getPosition() + offset, false);
}

void ZqScrollView::setZoomScale(float s, bool animated) {
    if (animated) {
        setZoomScaleInDuration(s, kAnimatedZoomSeconds);
    } else {
        setZoomScale(s);
    }
}

void ZqScrollView::setZoomScaleInDuration(float s, float duration) {
    // A zero duration must not reach zoomStep, which divides by it.
    if (duration <= 0.f) return setZoomScale(s);
    if (getZoomScale() == s) return;
    zoomFrom = getZoomScale();
    zoomTo = s;
    zoomDuration = duration;
    zoomElapsed = 0.f;
    schedule(&ZqScrollView::zoomStep);
}

void ZqScrollView::zoomStep(float dt) {
    // Capped so that the last step lands on zoomTo rather than past it. From 1 to 2 in 0.15 s with
    // 0.05 s frames, the scales are about 1.33, 1.67 and 2.
    zoomElapsed = std::min(zoomElapsed + dt, zoomDuration);
    setZoomScale(zoomFrom + (zoomTo - zoomFrom) * zoomElapsed / zoomDuration);
    if (zoomElapsed >= zoomDuration) unschedule(&ZqScrollView::zoomStep);
}

void ZqScrollView::setZoomRange(float a, float b) {
    // Both later uses of these limits go through std::clamp, which requires them in order.
    if (a > b) std::swap(a, b);
    if (a == 1.f && b == 1.f) {
        zoomRangeMin = zoomRangeMax = minScale = maxScale = 1.f;
        return;
    }
    zoomRangeMin = a;
    zoomRangeMax = b;
    // The wider pair bounds setZoomScale, the plain range is where relocateContainer brings the
    // scale to rest. A range of 0.5 to 2 can be pinched from about 0.36 to 2.8.
    minScale = a / kZoomOvershoot;
    maxScale = b * kZoomOvershoot;
}

bool ZqScrollView::isNodeVisible(engine::Node* node) const {
    const engine::Vec2 offset = getContentOffset();
    const float scale = getZoomScale();
    // The window expressed in the container's space, so node has to be a child of the container.
    // At offset -300 and scale 2, a window 200 wide covers x from 150 to 250.
    const engine::Rect window(-offset.x / scale, -offset.y / scale, viewSize.width / scale,
                              viewSize.height / scale);
    return window.intersectsRect(node->getBoundingBox());
}

void ZqScrollView::setTouchEnabled(bool enabled) {
    engine::Layer::setTouchEnabled(enabled);
    if (enabled) return;
    dragging = false;
    zooming = false;
    touches.clear();
}

void ZqScrollView::pause(engine::Ref*) {
    // Reaches the container and its direct children; the loop does not descend further.
    container->pauseSchedulerAndActions();
    for (engine::Node* child : container->getChildren()) child->pauseSchedulerAndActions();
}

void ZqScrollView::resume(engine::Ref*) {
    for (engine::Node* child : container->getChildren()) child->resumeSchedulerAndActions();
    container->resumeSchedulerAndActions();
}

void ZqScrollView::claimTouch(engine::Touch* touch) {
    dispatcher().claimTouch(this, touch);
}

void ZqScrollView::cancelAndStoleTouch(engine::Touch* touch) {
    // While the flag is set, ccTouchCancelled ignores the call, so a cancel that comes back to
    // this view does not drop the finger it is about to claim.
    stealingTouch = true;
    dispatcher().cancelTouch(touch);
    stealingTouch = false;
    claimTouch(touch);
}

engine::Rect ZqScrollView::getViewRect() const {
    engine::Vec2 origin =
        getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    return {origin, viewSize};
}

engine::Vec2 ZqScrollView::midpointInView() const {
    const engine::Vec2 a = convertTouchToNodeSpace(touches[0].get());
    const engine::Vec2 b = convertTouchToNodeSpace(touches[1].get());
    return (a + b) * 0.5f;
}

// Measured in the container's space, so the value shrinks as the scale grows; the pinch in
// ccTouchMoved builds on that.
float ZqScrollView::fingerDistanceInContainer() const {
    return container->convertTouchToNodeSpace(touches[0].get())
        .distance(container->convertTouchToNodeSpace(touches[1].get()));
}

bool ZqScrollView::holds(const engine::Touch* touch) const {
    return std::any_of(touches.begin(), touches.end(),
                       [touch](const auto& t) { return t->getID() == touch->getID(); });
}

bool ZqScrollView::ccTouchBegan(engine::Touch* touch) {
    // A third finger is refused: the pinch code works with exactly touches[0] and touches[1].
    if (!isVisible() || touches.size() >= 2) return false;
    engine::Rect frame = getViewRect();
    // The position then names the anchor point, not the lower left corner: with anchor 0.5 and a
    // window 200 wide, the frame starts 100 further left.
    if (!isIgnoreAnchorPointForPosition()) {
        frame.origin -=
            engine::Vec2(viewSize.width * getAnchorPoint().x, viewSize.height * getAnchorPoint().y);
    }
    if (!frame.containsPoint(touch->getLocation())) return false;

    // Stored first, because the pinch branch measures midpoint and distance from the list.
    touches.emplace_back(touch);
    if (touches.size() == 1) {
        touchPoint = convertTouchToNodeSpace(touch);
        dragging = true;
        // Clears the speed, so a tap that stops a fling does not start it again on release.
        scrollDistance = {0.f, 0.f};
        // Zero tells setZoomScale that there is no pinch, so it zooms about the middle of the
        // window.
        touchLength = 0.f;
        zooming = false;
    } else {
        // Buttons under the first finger let go: two fingers pinch, they never press.
        cancelAndStoleTouch(touches[0].get());
        touchPoint = midpointInView();
        touchLength = fingerDistanceInContainer();
        dragging = true;
        zooming = true;
    }
    return true;
}

void ZqScrollView::ccTouchMoved(engine::Touch* touch) {
    if (!isVisible() || !holds(touch)) return;
    if (touches.size() == 1 && dragging) {
        const engine::Rect frame = getViewRect();
        const engine::Vec2 p = convertTouchToNodeSpace(touch);
        engine::Vec2 move = p - touchPoint;
        // Updated even when the finger is outside the frame, so the content does not jump by the
        // outside travel when it comes back in.
        touchPoint = p;
        if (!frame.containsPoint(touch->getLocation())) return;
        if (direction == ZqScrollViewDirectionHorizontal) move.y = 0.f;
        if (direction == ZqScrollViewDirectionVertical) move.x = 0.f;
        const engine::Vec2 moved = container->getPosition() + move;
        container->setPosition(moved);
        updateInset();
        const engine::Vec2 n = clampToInsets(moved);
        scrollDistance = move - (n - moved);
        setContentOffset(n, false);
    } else if (touches.size() == 2 && zooming) {
        // touchLength stays as measured at the start. If it is 100 at scale 1 and the fingers
        // spread to 150, the scale becomes 1.5; the distance in the container is then 100 again
        // and the factor returns to 1.
        setZoomScale(getZoomScale() * fingerDistanceInContainer() / touchLength);
    }
}

void ZqScrollView::ccTouchEnded(engine::Touch* touch) {
    if (!isVisible() || !holds(touch)) return;
    // Only the last finger starts the fling. It runs even after a plain tap or a pinch, because
    // its final step calls relocateContainer, which also undoes a zoom overshoot.
    if (touches.size() == 1) schedule(&ZqScrollView::deaccelerateScrolling);
    std::erase_if(touches, [touch](const auto& t) { return t->getID() == touch->getID(); });
    if (touches.empty()) {
        dragging = false;
        zooming = false;
    } else if (zooming) {
        // The remaining finger goes on dragging from its own position; measured from the old
        // midpoint, its next move would make the content jump.
        touchPoint = convertTouchToNodeSpace(touches[0].get());
        zooming = false;
    }
}

void ZqScrollView::ccTouchCancelled(engine::Touch* touch) {
    // A cancel from elsewhere counts as a lift, so the content still comes to rest within its
    // range.
    if (!stealingTouch) ccTouchEnded(touch);
}

void ZqScrollView::deaccelerateScrolling(float) {
    // A new finger has caught the content: the fling stops, and that finger's release schedules it
    // again.
    if (dragging) {
        unschedule(&ZqScrollView::deaccelerateScrolling);
        return;
    }
    const engine::Vec2 moved = container->getPosition() + scrollDistance;
    container->setPosition(moved);
    updateInset();
    const engine::Vec2 n = clampToInsets(moved);
    // Away from the insets n equals moved and the step only decays: 20 points, then 19, then
    // 18.05.
    scrollDistance = (scrollDistance - (n - moved)) * kDecelerationRate;
    setContentOffset(n, false);
    const bool slow = std::fabs(scrollDistance.x) <= kDecelerationStopDistance &&
                      std::fabs(scrollDistance.y) <= kDecelerationStopDistance;
    // Reaching an inset on one axis ends the fling on both, and the spring back starts at once.
    const bool atLimit =
        n.x == minInset.x || n.x == maxInset.x || n.y == minInset.y || n.y == maxInset.y;
    if (slow || atLimit) {
        unschedule(&ZqScrollView::deaccelerateScrolling);
        relocateContainer(true);
    }
}
