// Running actions, per target.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        auto owned = std::make_unique<Element>();
        e = owned.get();
        e->target = target;
        e->paused = paused;
        target->retain();
        elements_.push_back(std::move(owned));
        byTarget_[target] = e;
    }
    // Running an action that already runs on this node would step it twice a frame.
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) return;
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::stopAndDrop(Action* a) {
    // A stopped action clears its target, so a sequence stopped by its own call-back does not
    // go on with its next part. Autorelease rather than release: the action may be the one
    // stepping right now.
    if (a->getTarget()) a->stop();
    a->autorelease();
}

void ActionManager::unhook(Element& e, size_t index) {
    Action* a = e.actions[index];
    if (!a) return;
    stopAndDrop(a);
    if (updating_) {
        e.actions[index] = nullptr;
    } else {
        e.actions.erase(e.actions.begin() + static_cast<std::ptrdiff_t>(index));
        if (e.actions.empty()) removeElement(e);
    }
}

void ActionManager::removeElement(Element& e) {
    if (e.removed) return;
    e.removed = true;
    for (Action* a : e.actions)
        if (a) stopAndDrop(a);
    e.actions.clear();
    byTarget_.erase(e.target);
    // The target may be inside its own clean-up or call-back: let the frame's drain drop it.
    e.target->autorelease();
    ++removedElements_;
}

void ActionManager::compact(Element& e) {
    std::erase(e.actions, nullptr);
    if (e.actions.empty()) removeElement(e);
}

void ActionManager::sweep() {
    std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return e->removed; });
    removedElements_ = 0;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto unhookFrom = [this, action](Element& e) {
        auto it = std::find(e.actions.begin(), e.actions.end(), action);
        if (it == e.actions.end()) return false;
        unhook(e, static_cast<size_t>(it - e.actions.begin()));
        return true;
    };
    if (Element* e = find(action->getOriginalTarget()); e && unhookFrom(*e)) return;
    // An action whose start did not record its node (a subclass may skip the base start):
    // look for it everywhere.
    for (size_t i = 0, n = elements_.size(); i < n; ++i)
        if (!elements_[i]->removed && unhookFrom(*elements_[i])) return;
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e || tag == Action::kInvalidTag) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) return unhook(*e, i);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* e = find(target)) removeElement(*e);
    // Clean-up of a large tree removes many targets between frames: keep the list short.
    if (!updating_ && removedElements_ > elements_.size() / 2) sweep();
}

void ActionManager::removeAllActions() {
    for (auto& e : elements_) removeElement(*e);
    if (!updating_) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = find(target);
    if (!e || tag == Action::kInvalidTag) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(),
                                             [](const Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Elements and actions appended while stepping sit past the counts taken here.
    for (size_t i = 0, n = elements_.size(); i < n; ++i) {
        Element& e = *elements_[i];
        if (e.removed || e.paused) continue;
        for (size_t j = 0, m = e.actions.size(); j < m; ++j) {
            Action* a = e.actions[j];
            if (!a) continue;
            a->step(dt);
            if (e.removed) break;  // the step stopped every action of its node
            if (e.actions[j] == a && a->isDone()) unhook(e, j);
        }
        if (!e.removed) compact(e);
    }
    updating_ = false;
    if (removedElements_) sweep();
}

}  // namespace engine
