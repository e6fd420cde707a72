// MenuItemSprite: a menu item shown by one of three pictures: normal, selected (while a
// finger is on it) and disabled. A missing selected or disabled picture falls back to the
// normal one. The pictures are children placed by their bottom-left corner at (0, 0); the
// item is as large as the normal picture. Colour and opacity set on the item (or cascaded
// from its menu) reach the pictures. activate() calls the call-back when the item is enabled.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItemSprite : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    // Autoreleased; null without a normal picture. The pictures must not have a parent yet.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  Callback callback = {});

    // Called by the menu as a finger enters, leaves and lifts over the item.
    virtual void selected();
    virtual void unselected();
    virtual void activate();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // The item's rect in its parent's space (what a touch must hit).
    Rect rect() const { return getBoundingBox(); }

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node** slot, Node* image);
    void updateImagesVisibility();

    Node* normal_ = nullptr;  // children of the item; the tree holds them
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
