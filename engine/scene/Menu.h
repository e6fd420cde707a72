// Menu: a layer of menu items with the standard touch behaviour of buttons.
//
//   began:     the touch is taken when the menu and its ancestors are visible, the menu is
//              enabled and an enabled, visible item lies under the finger; that item is
//              selected (shows its pressed picture);
//   moved:     the item under the finger is selected, the one it left unselected;
//   ended:     the selected item is unselected and activated (its call-back runs);
//   cancelled: the selected item is unselected and nothing runs.
// One touch at a time. The menu registers at priority -128 (before plain layers, after the
// scroll widgets) and swallows the touches it takes. The handlers and itemForTouch() are
// virtual so that a button class can filter touches before the standard behaviour.
//
// A new menu covers the visible window, ignores its anchor and stands at the window's centre,
// so items at (0, 0) show in the middle. Its colour and opacity cascade to its items.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemSprite.h"

namespace engine {

class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    // Autoreleased; the items are added as children.
    static Menu* create();
    static Menu* createWithItem(MenuItemSprite* item);
    static Menu* createWithArray(const std::vector<MenuItemSprite*>& items);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;
    void onExit() override;

    // The enabled, visible item under a touch, or null.
    virtual MenuItemSprite* itemForTouch(Touch* touch);
    MenuItemSprite* getSelectedItem() const { return selectedItem_.get(); }
    bool isTrackingTouch() const { return tracking_; }

protected:
    Menu() = default;
    bool initWithArray(const std::vector<MenuItemSprite*>& items);

private:
    RefPtr<MenuItemSprite> selectedItem_;  // held: a call-back may remove it meanwhile
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
