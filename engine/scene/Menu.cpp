// Menus.
#include "engine/scene/Menu.h"

#include "engine/director/Director.h"
#include "engine/core/Touch.h"

namespace engine {

// Turns one touch at a time into a press on a child item. The create functions all end in
// initWithArray; after that ccTouchBegan picks an item and sets tracking_, ccTouchMoved picks
// again, and ccTouchEnded or ccTouchCancelled clears the state. While tracking_ is true
// selectedItem_ may be null, when the finger has slid off the items.
Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithItem(MenuItemSprite* item) {
    return createWithArray(item ? std::vector<MenuItemSprite*>{item}
                                : std::vector<MenuItemSprite*>{});
}

Menu* Menu::createWithArray(const std::vector<MenuItemSprite*>& items) {
    auto* menu = new Menu;
    return autoreleasedIf(menu, menu->initWithArray(items));
}

bool Menu::initWithArray(const std::vector<MenuItemSprite*>& items) {
    if (!Layer::init()) return false;
    // Priority and swallowing are read at registration, so both are set before touches are
    // enabled.
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(visible);
    // With a visible size of 800 by 600 at origin (0, 0), the menu stands at (400, 300).
    setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    for (MenuItemSprite* item : items) {
        if (item) addChild(item);
    }
    return true;
}

MenuItemSprite* Menu::itemForTouch(Touch* touch) {
    const Vec2 location = touch->getLocation();
    // The item drawn on top wins: children are kept in drawing order.
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemSprite*>(*it);
        // A hidden or disabled item is passed over, so an item beneath it can still be hit.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space takes its scale and rotation into account.
        const Vec2 local = item->convertToNodeSpace(location);
        const Size size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch) {
    // A second finger is refused while the first is tracked.
    if (tracking_ || !enabled_ || !isVisible()) return false;
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItemSprite* current = itemForTouch(touch);
    // Still on the same item, or still off them all: nothing to switch.
    if (current == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    // May become null; sliding back onto an item selects it again, and it need not be the first
    // one.
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::ccTouchEnded(Touch*) {
    if (!tracking_) return;
    // Cleared before the call-back runs, so if that removes the menu, onExit finds no touch to
    // cancel.
    tracking_ = false;
    // The call-back may remove the menu or the item; hold it for the call.
    if (RefPtr<MenuItemSprite> item = selectedItem_) {
        selectedItem_.reset();
        item->unselected();
        item->activate();
    }
}

void Menu::ccTouchCancelled(Touch*) {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset();
}

void Menu::onExit() {
    // Leaving the stage mid-touch would otherwise leave the item pressed and tracking_ set, and
    // later touches refused. An override of ccTouchCancelled must accept the null touch.
    if (tracking_) ccTouchCancelled(nullptr);
    Layer::onExit();
}

}  // namespace engine
