// ZqScrollView: a window of fixed size onto a larger container node. One finger drags the
// container, a release flings it on with deceleration, it may be pulled past its ends by
// insetRatio of the view size and springs back inside them in 0.15 s; two fingers pinch
// (within the zoom limits) and move the content with their midpoint.
//
// Touch handling (priority -130, not swallowing): a touch is taken only inside the view's
// rectangle, so buttons outside keep working. Buttons inside (ZqMenu) let go by themselves
// once the finger travels more than 30 points; a second finger cancels the first one's hold on
// them (cancelAndStoleTouch). The view draws its children through the library's scissor stack,
// clipped to (0, 0, viewSize) in its own space.
//
// Sizes: viewSize is the view's own content size; getContentSize()/setContentSize() are the
// container's. Offsets are the container's position in the view.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

enum ZqScrollViewDirection {
    ZqScrollViewDirectionHorizontal = 0,
    ZqScrollViewDirectionVertical = 1,
    ZqScrollViewDirectionBoth = 2,
};

class ZqScrollView : public engine::Layer {
public:
    // A 200 x 200 view with a new container.
    static ZqScrollView* create();
    static ZqScrollView* node() { return create(); }
    // A view of `size` onto container (a new layer when null); null on failure.
    static ZqScrollView* create(engine::Size size, engine::Node* container);
    static ZqScrollView* viewWithViewSize(engine::Size size, engine::Node* container) {
        return create(size, container);
    }
    ~ZqScrollView() override;

    bool initWithViewSize(engine::Size size, engine::Node* container);

    engine::Size getContentSize() const override;
    void setContentSize(engine::Size size) override;
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int zOrder) override;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
    void registerWithTouchDispatcher() override;
    void onExit() override;
    virtual void setDirection(ZqScrollViewDirection d) { direction = d; }
    ZqScrollViewDirection getDirection() const { return direction; }

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;

    engine::Size getViewSize() const { return viewSize; }
    void setViewSize(engine::Size size);
    engine::Node* getContainer() const { return container; }
    // Replaces every child of the view by node (by an empty container when node is null).
    void setContainer(engine::Node* node);

    engine::Vec2 getContentOffset() const;
    // Animated offsets are not supported: the container then stays where it is.
    void setContentOffset(engine::Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(engine::Vec2 offset, float scale, float duration);
    engine::Vec2 minContainerOffset() const;
    engine::Vec2 maxContainerOffset() const { return {0.f, 0.f}; }
    void updateInset();
    // Fraction of the view size by which the container may be pulled past its ends (> 0).
    void setInsetRadio(float ratio);
    float getInsetRadio() const { return insetRatio; }
    engine::Vec2 getMinInset() const { return minInset; }
    engine::Vec2 getMaxInset() const { return maxInset; }
    // Springs back inside the offsets and the zoom range; always animated.
    void relocateContainer(bool animated);

    float getZoomScale() const;
    void setZoomScale(float s);
    void setZoomScale(float s, bool animated);
    void setZoomScaleInDuration(float s, float duration);
    void setZoomRange(float a, float b);
    float getZoomRangeMin() const { return zoomRangeMin; }
    float getZoomRangeMax() const { return zoomRangeMax; }

    bool isNodeVisible(engine::Node* node) const;
    bool isDragging() const { return dragging; }
    bool isZooming() const { return zooming; }

    // Switching touches off also forgets the fingers on the view.
    void setTouchEnabled(bool enabled);
    // Pause / resume the timers and actions of the container and of its children.
    void pause(engine::Ref* sender);
    void resume(engine::Ref* sender);

    void claimTouch(engine::Touch* touch);
    void cancelAndStoleTouch(engine::Touch* touch);

    // The view's rectangle in world points: where touches are taken.
    engine::Rect getViewRect() const;

protected:
    ZqScrollView() = default;

private:
    void deaccelerateScrolling(float dt);
    void zoomStep(float dt);
    engine::Vec2 clampToInsets(engine::Vec2 position) const;
    engine::Vec2 midpointInView() const;
    float fingerDistanceInContainer() const;
    bool holds(const engine::Touch* touch) const;

    bool stealingTouch = false;
    float insetRatio = 0.5f;
    ZqScrollViewDirection direction = ZqScrollViewDirectionBoth;
    bool dragging = false;
    bool zooming = false;
    engine::Node* container = nullptr;  // a child of the view
    engine::Vec2 maxInset, minInset;
    engine::Vec2 scrollDistance;
    engine::Vec2 touchPoint;
    float touchLength = 0.f;
    std::vector<engine::RefPtr<engine::Touch>> touches;
    engine::Size viewSize;
    float minScale = 1.f, maxScale = 1.f;
    float zoomRangeMin = 1.f, zoomRangeMax = 1.f;
    // The animated zoom of setZoomScaleInDuration.
    float zoomFrom = 1.f, zoomTo = 1.f, zoomDuration = 0.f, zoomElapsed = 0.f;
};
