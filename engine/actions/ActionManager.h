// ActionManager: steps every running action once per frame (from the Scheduler, before any
// other update) and owns them while they run.
//
// It retains each running action and each node that runs one, so a node that leaves the tree
// from inside its own action's call-back stays alive until the frame ends. Nodes are visited in
// the order they first ran an action, a node's actions in the order they were run.
// Actions of a paused target (a node off stage) keep their state and do not advance.
//
// Mutation during update() is safe: an action removed while stepping (by itself, by a
// call-back, by the node's clean-up) is stopped (its target cleared, so it does nothing more)
// and unhooked; it and its target are autoreleased, never released on the spot, so nothing is
// freed under the running step. Actions added during update() first step on the next frame.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// A Ref only so that the Scheduler can hold it like any other target; the Director owns it.
class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts action on target; paused when the target is not on stage yet. An action already
    // running on target is left as it is.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // null: removed during update, compacted afterwards
        bool paused = false;
        bool removed = false;
    };

    Element* find(const Node* target) const;
    static void stopAndDrop(Action* action);
    void unhook(Element& e, size_t index);
    void removeElement(Element& e);
    void compact(Element& e);
    void sweep();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    bool updating_ = false;
    size_t removedElements_ = 0;
};

}  // namespace engine
