// Sprite menu items.
#include "engine/scene/MenuItemSprite.h"

namespace engine {

// Holds up to three picture nodes as children and shows at most one of them, chosen from the
// enabled and selected flags. The setters swap a child through replaceImage(), and a change of
// picture or flag ends in updateImagesVisibility(), which works the choice out afresh. create()
// refuses a null normal picture, since that one gives the item its size and is the fallback.
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    if (!normal) return nullptr;
    auto* item = new MenuItemSprite;
    if (!autoreleasedIf(item, item->init())) return nullptr;
    item->setCascadeColorEnabled(true);
    item->setCascadeOpacityEnabled(true);
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->callback_ = std::move(callback);
    return item;
}

void MenuItemSprite::replaceImage(Node** slot, Node* image) {
    if (image == *slot) return;
    // Removal drops the tree's reference, possibly the last one, so the old pointer is not used
    // after this and the slot is overwritten next.
    if (*slot) removeChild(*slot, true);
    *slot = image;
    if (image) {
        image->setAnchorPoint({0, 0});
        addChild(image);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(&normal_, image);
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(&selectedImage_, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(&disabled_, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    if (!enabled_) return;
    selected_ = true;
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    selected_ = false;
    updateImagesVisibility();
}

void MenuItemSprite::activate() {
    if (enabled_ && callback_) callback_(this);
}

void MenuItemSprite::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling drops the selection, so an item enabled again shows its normal picture until
    // selected() is called.
    if (!enabled) selected_ = false;
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The picture to show; the normal one stands in for a missing state picture.
    Node* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    if (enabled_ && selected_ && selectedImage_) shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace engine
