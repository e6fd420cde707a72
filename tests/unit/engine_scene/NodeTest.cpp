// Node tree, placement, colour cascade, stage notifications and the visit order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/services/Log.h"
#include "support/HeadlessDriver.h"

namespace {

using engine::AffineTransform;
using engine::Node;
using engine::Rect;
using engine::Renderer;
using engine::Size;
using engine::Vec2;
using testing_support::HeadlessDriver;

// Records its notifications and draws into a shared journal.
class Probe : public Node {
public:
    static Probe* create(std::vector<std::string>* journal, std::string name) {
        auto* p = new Probe(journal, std::move(name));
        return engine::autoreleasedIf(p, p->init());
    }
    void onEnter() override {
        // Logged before the base call, because Node::onEnter passes the notice on to the children:
        // a parent's entry then comes ahead of theirs. The other notifications keep the same
        // order.
        log("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log("finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log("exit");
        Node::onExit();
    }
    void cleanup() override {
        log("cleanup");
        Node::cleanup();
    }
    void draw(Renderer*, const AffineTransform&) override { log("draw"); }

private:
    Probe(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    // Entries read "name:event", such as "a:enter"; the expected journals below are written in
    // this form.
    void log(const char* what) { journal_->push_back(name_ + ":" + what); }
    // Not owned, and shared by the probes of a test so that their entries fall into one sequence.
    // It must outlive the nodes, which still write to it while they are torn down.
    std::vector<std::string>* journal_;
    std::string name_;
};

void expectNear(Vec2 actual, Vec2 expected) {
    // A tolerance is needed because rotation goes through float sines and cosines, which do not
    // give exact zeros at 90 degrees.
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(NodeTree, ChildrenAreOrderedByZThenInsertion) {
    HeadlessDriver driver;
    Node* parent = Node::create();
    // Pairs of z and tag; the tag records the order of insertion.
    std::vector<std::pair<int, int>> adds = {{0, 1}, {-1, 2}, {0, 3}, {2, 4}, {-1, 5}, {0, 6}};
    for (auto [z, tag] : adds) parent->addChild(Node::create(), z, tag);
    parent->reorderChild(parent->getChildByTag(1), 0);  // moves behind its equals
    std::vector<int> tags;
    for (Node* c : parent->getChildren()) tags.push_back(c->getTag());
    // After the adds the order is 2, 5 (z -1), then 1, 3, 6 (z 0), then 4 (z 2). Reordering 1 to
    // the z it already has still moves it to the end of its group, behind 6.
    EXPECT_EQ(tags, (std::vector<int>{2, 5, 3, 6, 1, 4}));
}

TEST(NodeTree, TagsFindAndRemoveChildren) {
    HeadlessDriver driver;
    Node* parent = Node::create();
    Node* a = Node::create();
    parent->addChild(a, 0, 111111);
    parent->addChild(Node::create(), 0, 7);
    EXPECT_EQ(parent->getChildByTag(111111), a);
    EXPECT_EQ(parent->getChildByTag(Node::kInvalidTag), nullptr);
    parent->removeChildByTag(111111);
    EXPECT_EQ(parent->getChildByTag(111111), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    // Only the child with tag 7 is left.
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->removeChildByTag(424242);  // absent: nothing happens
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST(NodeTree, ChildWithAParentOrAnAncestorIsRefused) {
    HeadlessDriver driver;
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    second->addChild(child);
    // A refused add changes neither side: the child is not moved from its first parent to the
    // second.
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    // A loop in the tree would hang every visit.
    child->addChild(first);
    child->addChild(child);
    // first has no parent, so the rule against a second parent cannot have stopped it from being
    // added; only the check for ancestors can.
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

// One case for a 100 × 50 node: how it is placed, and the box it must then cover in its parent.
// Rotation is in degrees.
struct Placement {
    const char* name;
    bool ignoreAnchor;
    Vec2 anchor;
    Vec2 position;
    float scale;
    float rotation;
    Rect box;  // expected bounding box in the parent
};

// Carries no state; it ties the Placement cases to TEST_P, and GetParam() gives each run its own
// case.
class NodePlacement : public testing::TestWithParam<Placement> {};

TEST_P(NodePlacement, BoundingBoxFollowsAnchorAndIgnoreFlag) {
    HeadlessDriver driver;
    const Placement& p = GetParam();
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->ignoreAnchorPointForPosition(p.ignoreAnchor);
    n->setAnchorPoint(p.anchor);
    n->setPosition(p.position);
    n->setScale(p.scale);
    n->setRotation(p.rotation);
    // The box is the upright rectangle around the scaled and turned node, so a quarter turn swaps
    // its width and height.
    const Rect box = n->getBoundingBox();
    expectNear(box.origin, p.box.origin);
    EXPECT_NEAR(box.size.width, p.box.size.width, 1e-3f);
    EXPECT_NEAR(box.size.height, p.box.size.height, 1e-3f);
}

// For "ignored scaled" the unscaled corner sits at (0, 0) and the anchor at (50, 25). Doubling
// about that point moves the corner to 50 - 100 = -50 and 25 - 50 = -25. With the anchor in force
// the centre is at (0, 0) instead, and the corner lands at (-100, -50). For "quarter turn" the 50
// × 100 box is centred on (0, 0), hence (-25, -50).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodePlacement,
    testing::Values(
        // Placed by the centre: the default for nodes.
        Placement{"centre", false, {0.5f, 0.5f}, {200, 100}, 1, 0, {150, 75, 100, 50}},
        Placement{"corner", false, {0, 0}, {200, 100}, 1, 0, {200, 100, 100, 50}},
        // Ignoring the anchor puts the bottom-left corner at the position...
        Placement{"ignored", true, {0.5f, 0.5f}, {200, 100}, 1, 0, {200, 100, 100, 50}},
        // ...but scale and rotation still pivot about the anchor.
        Placement{"ignored scaled", true, {0.5f, 0.5f}, {0, 0}, 2, 0, {-50, -25, 200, 100}},
        Placement{"scaled about centre", false, {0.5f, 0.5f}, {0, 0}, 2, 0, {-100, -50, 200, 100}},
        Placement{"quarter turn", false, {0.5f, 0.5f}, {0, 0}, 1, 90, {-25, -50, 50, 100}}),
    [](const testing::TestParamInfo<Placement>& p) {
        // GoogleTest accepts only letters, digits and underscores in a case's name, so "ignored
        // scaled" becomes "ignored_scaled". The names must also stay unique.
        std::string s = p.param.name;
        for (char& c : s)
            if (c == ' ') c = '_';
        return s;
    });

TEST(NodeTransform, WorldConversionsRoundTripThroughNestedParents) {
    HeadlessDriver driver;
    Node* outer = Node::create();
    outer->setContentSize({200, 200});
    outer->setPosition(300, 200);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setContentSize({10, 10});
    // With the anchor in the corner, inner's own (0, 0) is the point that setPosition places and
    // that the rotation turns about.
    inner->setAnchorPoint({0, 0});
    inner->setPosition(150, 100);  // 50, 0 from outer's centre
    inner->setRotation(90);        // clockwise: inner's +x points down in outer
    outer->addChild(inner);

    // outer's centre (100, 100) sits at (300, 200); 2x scale.
    expectNear(inner->convertToWorldSpace({0, 0}), {400, 200});
    // 5 along inner's x is 5 down in outer, and outer's scale makes that 10 in the world: 200 - 10
    // = 190.
    expectNear(inner->convertToWorldSpace({5, 0}), {400, 190});
    expectNear(inner->convertToNodeSpace({400, 190}), {5, 0});
    // The AR form measures from the anchor; inner's is its corner, so the result equals the plain
    // conversion.
    expectNear(inner->convertToWorldSpaceAR({0, 0}), {400, 200});
    // outer's anchor is its centre, so the world point of that centre gives (0, 0), where the
    // plain conversion would give (100, 100).
    expectNear(outer->convertToNodeSpaceAR({300, 200}), {0, 0});
}

TEST(NodeColor, OpacityAndColourCascadeOnlyWhenEnabled) {
    HeadlessDriver driver;
    Node* parent = Node::create();
    Node* child = Node::create();
    child->setOpacity(200);
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    // The parent's values are already set here, yet the child shows its own, as cascading is still
    // off.
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B::white());

    // Switching the cascade on must update the child at once, without the parent's opacity or
    // colour being set again.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getOpacity(), 200);  // its own value is kept
    // 25600 / 255 in whole numbers is 100.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{255, 0, 0}));

    parent->setCascadeOpacityEnabled(false);
    // Worked out again from the child's own 200, not from the 100 shown before. The colour cascade
    // stays on.
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
}

TEST(NodeStage, NotificationsReachTheSubtreeInOrder) {
    std::vector<std::string> journal;  // outlives the driver, whose purge still notifies
    HeadlessDriver driver;
    auto* scene = engine::Scene::create();
    engine::RefPtr<Probe> a = Probe::create(&journal, "a");  // outlives its removal
    a->addChild(Probe::create(&journal, "b"));
    scene->addChild(a);
    // run puts the scene on stage and also draws a frame, which is why draw entries follow the
    // enter and finish ones.
    driver.run(scene);
    EXPECT_TRUE(a->isRunning());
    // Each notice goes through the whole subtree, parent first, before the next begins: b has
    // entered before a is told that the transition finished.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enter", "b:enter", "a:finish", "b:finish",
                                                 "a:draw", "b:draw"}));
    journal.clear();
    a->removeFromParent();
    // The same holds on the way out: both nodes have left the stage before either is cleaned up.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:exit", "b:exit", "a:cleanup", "b:cleanup"}));
    EXPECT_FALSE(a->isRunning());
}

TEST(NodeStage, AddingToARunningParentEntersAtOnce) {
    std::vector<std::string> journal;  // outlives the driver, whose purge still notifies
    HeadlessDriver driver;
    auto* scene = engine::Scene::create();
    driver.run(scene);
    scene->addChild(Probe::create(&journal, "late"));
    // No frame runs between the add and this check, so addChild itself sent both notices, and
    // there is no draw entry yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"late:enter", "late:finish"}));
}

TEST(NodeStage, RemovingWithoutCleanupKeepsActionsForLater) {
    HeadlessDriver driver;
    auto* scene = engine::Scene::create();
    driver.run(scene);
    // Held here because the parent lets go of the node when it is removed and the test adds it
    // back later.
    engine::RefPtr<Node> n = Node::create();
    scene->addChild(n);
    n->runAction(engine::MoveBy::create(1, {60, 0}));
    // 30 steps are half of the one-second move, so the node has gone 30 of its 60.
    driver.step(30);
    // With false the action stays attached to the node; with clean-up there would be no move left
    // to resume.
    n->removeFromParentAndCleanup(false);
    // Long enough to have finished the move, had it kept running.
    driver.step(60);  // off stage: the move waits
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3f);
    scene->addChild(n);
    driver.step(30);
    // Compared exactly: a finished move lands on its end value, without the rounding of the steps
    // before it.
    EXPECT_EQ(n->getPositionX(), 60);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST(NodeVisit, ChildrenBelowZeroDrawFirstAndInvisibleSubtreesAreSkipped) {
    std::vector<std::string> journal;  // outlives the driver, whose purge still notifies
    HeadlessDriver driver;
    auto* scene = engine::Scene::create();
    Probe* parent = Probe::create(&journal, "parent");
    parent->addChild(Probe::create(&journal, "front"), 1);
    parent->addChild(Probe::create(&journal, "back"), -1);
    Probe* hidden = Probe::create(&journal, "hidden");
    hidden->addChild(Probe::create(&journal, "under-hidden"));
    hidden->setVisible(false);
    // At z 0 it would draw between parent and front if it were visible, and its child with it.
    parent->addChild(hidden, 0);
    scene->addChild(parent);
    driver.run(scene);
    // Drops the notices of entering and the first frame, leaving just the draws of the next step.
    journal.clear();
    driver.step();
    // The parent draws between its children of negative z and the others.
    EXPECT_EQ(journal, (std::vector<std::string>{"back:draw", "parent:draw", "front:draw"}));
}

TEST(NodeDefaults, LayersAndScenesCoverTheDesignAndIgnoreTheirAnchor) {
    // The first size is the design, the second the window; the layer must take 1280 × 768, not the
    // window's size.
    HeadlessDriver driver({1280, 768}, {1920, 1080});
    auto* layer = engine::Layer::create();
    auto* colour = engine::LayerColor::create({10, 20, 30, 40}, 100, 50);
    Node* plain = Node::create();
    EXPECT_EQ(layer->getContentSize(), Size(1280, 768));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The anchor is the centre, yet the box starts at (0, 0) because the anchor is ignored for the
    // position; otherwise it would start at (-640, -384).
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, 1280, 768));
    EXPECT_TRUE(engine::Scene::create()->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(plain->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(colour->getContentSize(), Size(100, 50));
    // The fourth component becomes the node's opacity and the first three its colour.
    EXPECT_EQ(colour->getOpacity(), 40);
    EXPECT_EQ(colour->getColor(), (engine::Color3B{10, 20, 30}));
}

// A node that removes a sibling and itself while the parent's walk is in progress.
class Saboteur : public Node {
public:
    static Saboteur* create(Node* victim) {
        auto* s = new Saboteur(victim);
        return engine::autoreleasedIf(s, s->init());
    }
    void onEnter() override {
        // The base call comes first, so this node has fully entered before it takes itself off the
        // tree.
        Node::onEnter();
        victim_->removeFromParent();
        removeFromParent();
    }

private:
    explicit Saboteur(Node* victim) : victim_(victim) {}
    // Not owned: the victim must still be alive when this node enters.
    Node* victim_;
};

TEST(NodeStage, ChildrenRemovedDuringEnterAreNotEnteredOrFreedUnderTheWalk) {
    std::vector<std::string> journal;  // outlives the driver, whose purge still notifies
    HeadlessDriver driver;
    auto* scene = engine::Scene::create();
    Probe* victim = Probe::create(&journal, "victim");
    // Added ahead of the victim at the same z, so the walk reaches it first, while the victim is
    // still waiting to enter.
    scene->addChild(Saboteur::create(victim));
    scene->addChild(victim);
    driver.run(scene);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The victim left before the walk reached it: it never entered (its clean-up still ran).
    EXPECT_EQ(journal, (std::vector<std::string>{"victim:cleanup"}));
}

// Runs a change of the tree from inside its draw, the next time it is drawn.
class DrawHook : public Node {
public:
    static DrawHook* create() {
        auto* h = new DrawHook;
        return engine::autoreleasedIf(h, h->init());
    }
    void draw(Renderer*, const AffineTransform&) override {
        // Frames drawn before a change is set, such as the one in driver.run, pass through without
        // effect.
        if (!change) return;
        // Taken out of the field before it runs, so the change happens once however many frames
        // follow.
        auto run = std::move(change);
        // A moved-from std::function may still hold something, so it is emptied by hand; the tests
        // read an empty field as proof that the draw took place.
        change = nullptr;
        run(this);
    }
    std::function<void(DrawHook*)> change;
};

// The child lists of the given nodes, to compare before and after a frame.
std::vector<std::vector<Node*>> childLists(std::initializer_list<const Node*> nodes) {
    std::vector<std::vector<Node*>> lists;
    // Copies each list, so a later change to the tree does not alter a snapshot. Comparing the
    // pointers shows a changed order as well as a missing or added child.
    for (const Node* n : nodes) lists.push_back(n->getChildren());
    return lists;
}

// visit() walks the live child lists: a change to a list being walked, made from a draw, is
// refused and logged, and leaves the tree as it was.
TEST(NodeVisit, TreeChangesFromInsideADrawAreRefused) {
    struct Case {
        const char* name;
        std::function<void(DrawHook* self, Node* sibling)> change;
    };
    // The changes aim at two lists: the hook's own children and those of its parent. Both are
    // being walked while the hook draws.
    const Case cases[] = {
        {"add to itself", [](DrawHook* self, Node*) { self->addChild(Node::create()); }},
        {"add a sibling",
         [](DrawHook* self, Node*) { self->getParent()->addChild(Node::create(), 5); }},
        {"remove its own child", [](DrawHook* self, Node*) { self->removeAllChildren(); }},
        {"remove a sibling",
         [](DrawHook* self, Node* sibling) { self->getParent()->removeChild(sibling); }},
        {"remove itself", [](DrawHook* self, Node*) { self->removeFromParent(); }},
        {"remove all siblings",
         [](DrawHook* self, Node*) { self->getParent()->removeAllChildren(); }},
        {"move itself over its sibling", [](DrawHook* self, Node*) { self->setZOrder(2); }},
        {"move the sibling under it",
         [](DrawHook* self, Node* sibling) { self->getParent()->reorderChild(sibling, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own stage and tree, as the last step of a case really changes the
        // tree.
        HeadlessDriver driver;
        auto* scene = engine::Scene::create();
        // Held here too: the change made outside the draw may take them off the tree.
        engine::RefPtr<Node> parent(Node::create());
        engine::RefPtr<DrawHook> hook(DrawHook::create());
        engine::RefPtr<Node> own(Node::create());
        engine::RefPtr<Node> sibling(Node::create());
        hook->addChild(own);
        parent->addChild(hook, 0);
        parent->addChild(sibling, 1);
        scene->addChild(parent);
        driver.run(scene);
        // Taken after run, so it holds the settled tree with no change made yet.
        const auto before = childLists({scene, parent, hook});

        hook->change = [&](DrawHook* self) { c.change(self, sibling.get()); };
        // Opened before the step, so that the refusal logged during the draw is caught.
        engine::LogCapture log;
        driver.step();
        EXPECT_EQ(hook->change, nullptr) << "the hook was not drawn";
        EXPECT_EQ(childLists({scene, parent, hook}), before);
        // The child lists show order but not z, so a refused setZOrder must be seen to leave the
        // value alone too.
        EXPECT_EQ(hook->getZOrder(), 0);
        EXPECT_TRUE(log.contains("being drawn refused"));
        // A refused removal must not have taken the nodes off the stage halfway.
        EXPECT_TRUE(own->isRunning() && sibling->isRunning());

        // Outside the draw the same change goes through.
        c.change(hook.get(), sibling.get());
        // Shows that the refusal came from the draw and not from the change itself. Moving the
        // hook to z 2, for one, now puts it behind the sibling, which is at z 1.
        EXPECT_NE(childLists({scene, parent, hook}), before);
    }
}

// Only the lists being walked are guarded: a draw may build a tree that is not on screen.
TEST(NodeVisit, ADrawMayChangeANodeThatIsNotBeingDrawn) {
    HeadlessDriver driver;
    auto* scene = engine::Scene::create();
    DrawHook* hook = DrawHook::create();
    scene->addChild(hook);
    driver.run(scene);
    // Never added to the scene, so no visit is walking its list when the draw adds to it.
    engine::RefPtr<Node> offstage(Node::create());
    hook->change = [&](DrawHook*) { offstage->addChild(Node::create()); };
    engine::LogCapture log;
    driver.step();
    EXPECT_EQ(offstage->getChildrenCount(), 1u);
    // The add must go through without the guard speaking up, not merely end with the right count.
    EXPECT_FALSE(log.contains("refused"));
}

}  // namespace
