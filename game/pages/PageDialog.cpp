// The pages' modal dialog: open, close, and one at a time.
#include "PageDialog.h"

#include <utility>

#include "PageKit.h"
#include "ZqMenu.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

namespace {

void disableButtons(engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* b = dynamic_cast<ZqMenu*>(child)) b->setEnabled(false);
        disableButtons(child);
    }
}

}  // namespace

PageDialog::PageDialog(engine::Node* page, Look look, Controls controls)
    : page_(page), look_(look), controls_(std::move(controls)) {}

engine::Layer* PageDialog::open(Pop pop) {
    if (dim_) return nullptr;
    controls_(false);
    dim_ = engine::LayerColor::create({0, 0, 0, look_.dim});
    page_->addChild(dim_, look_.z);
    layer_ = engine::Layer::create();
    dim_->addChild(layer_);
    closing_ = false;
    switch (pop) {
        case Pop::Bounce:
            popIn(layer_);
            break;
        case Pop::Grow:
            layer_->setScale(0);
            layer_->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.0f),
                                                        engine::ScaleTo::create(0.05f, 1.1f),
                                                        engine::ScaleTo::create(0.01f, 1.0f)}));
            break;
    }
    return layer_;
}

bool PageDialog::close(std::function<void()> closed) {
    if (!dim_ || closing_) return false;
    closing_ = true;
    disableButtons(layer_);
    if (look_.closeSeconds <= 0) {
        finish(closed);
        return true;
    }
    layer_->stopAllActions();
    layer_->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(look_.closeSeconds, 0),
         engine::CallFunc::create([this, closed = std::move(closed)] { finish(closed); })}));
    return true;
}

void PageDialog::finish(const std::function<void()>& closed) {
    // Safe from the shrink's own call-back and from a tap on the dialog's button: the action
    // manager and the touch dispatcher hold what they are running until they are done with it.
    dim_->removeFromParent();
    dim_ = nullptr;
    layer_ = nullptr;
    closing_ = false;
    if (closed) closed();
    if (!dim_) controls_(true);
}
