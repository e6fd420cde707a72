// Slide-in transitions: the new scene enters from one edge of the window and pushes the old
// one out of the opposite edge; both move the window's width (or height) in `duration`.
//
// TransitionSlideInL enters from the left, R from the right, T from the top, B from the
// bottom. The scene that enters from the left or the top is drawn under the old one, the one
// from the right or the bottom over it (isInSceneOnTop()), so a subclass that clips the two
// scenes draws them in that order. Subclasses may override onEnter() and draw(); both call
// the base first / visit the scenes through drawScene().
#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

class TransitionSlideIn : public TransitionScene {
public:
    enum class Edge { Left, Right, Top, Bottom };

    Edge getEdge() const { return edge_; }
    void onEnter() override;

protected:
    explicit TransitionSlideIn(Edge edge);
    // Where the in-scene starts: one window size off the entering edge.
    Vec2 inSceneStart() const;
    // Whether the out-scene moves with the in-scene (slide) or stays (move-in).
    virtual bool pushesOutScene() const { return true; }

    // The factories of the subclasses: an autoreleased transition or null.
    template <typename T>
    static T* make(float duration, Scene* scene) {
        auto* t = new T;
        return autoreleasedIf(t, t->initWithDuration(duration, scene));
    }

private:
    Edge edge_;
};

class TransitionSlideInL : public TransitionSlideIn {
public:
    static TransitionSlideInL* create(float duration, Scene* scene) {
        return make<TransitionSlideInL>(duration, scene);
    }

protected:
    TransitionSlideInL() : TransitionSlideIn(Edge::Left) {}
    friend class TransitionSlideIn;
};

class TransitionSlideInR : public TransitionSlideIn {
public:
    static TransitionSlideInR* create(float duration, Scene* scene) {
        return make<TransitionSlideInR>(duration, scene);
    }

protected:
    TransitionSlideInR() : TransitionSlideIn(Edge::Right) {}
    friend class TransitionSlideIn;
};

class TransitionSlideInT : public TransitionSlideIn {
public:
    static TransitionSlideInT* create(float duration, Scene* scene) {
        return make<TransitionSlideInT>(duration, scene);
    }

protected:
    TransitionSlideInT() : TransitionSlideIn(Edge::Top) {}
    friend class TransitionSlideIn;
};

class TransitionSlideInB : public TransitionSlideIn {
public:
    static TransitionSlideInB* create(float duration, Scene* scene) {
        return make<TransitionSlideInB>(duration, scene);
    }

protected:
    TransitionSlideInB() : TransitionSlideIn(Edge::Bottom) {}
    friend class TransitionSlideIn;
};

// Move-in transitions: the new scene moves in from the top or the bottom over the old one,
// which stays where it is.
class TransitionMoveInT : public TransitionSlideIn {
public:
    static TransitionMoveInT* create(float duration, Scene* scene) {
        return make<TransitionMoveInT>(duration, scene);
    }

protected:
    TransitionMoveInT();
    bool pushesOutScene() const override { return false; }
    friend class TransitionSlideIn;
};

class TransitionMoveInB : public TransitionSlideIn {
public:
    static TransitionMoveInB* create(float duration, Scene* scene) {
        return make<TransitionMoveInB>(duration, scene);
    }

protected:
    TransitionMoveInB();
    bool pushesOutScene() const override { return false; }
    friend class TransitionSlideIn;
};

}  // namespace engine
