/*
 * Builds one-item menu buttons from sheet frames or a rendered text and filters their touches
 * before the engine's menu sees them. The create functions start with an empty menu, make three
 * sprites and hand them to setItem, which adds the item and binds the call-back. That call-back
 * passes through a single slot shared by all buttons, so menu_new_selector must run directly
 * before the create it belongs to. Later, a touch passes the scroll view and finger checks, the
 * engine's menu activates the item, and onClick calls the page.
 */
#include "ZqMenu.h"

#include <cmath>
#include <string>

#include "ZqScrollView.h"
#include "engine/director/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/SpriteFrameCache.h"
#include "morvane_layout.h"
#include "morvane_log.h"
#include "morvane_plist.h"

namespace {

// "按钮初始化时出错，normal图像找不到: %s。" (error while setting up the button: picture not
// found), GBK; it says "normal" for any of the three pictures.
constexpr const char* kPictureMissing =
    "\xB0\xB4\xC5\xA5\xB3\xF5\xCA\xBC\xBB\xAF\xCA\xB1\xB3\xF6\xB4\xED\xA3\xACnormal\xCD\xBC\xCF\xF1"
    "\xD5\xD2\xB2\xBB"
    "\xB5\xBD: %s\xA1\xA3";

// Pressed pictures are drawn this far to the lower right.
constexpr engine::Vec2 kPressedShift{4.f, -4.f};

// The call-back announced by menu_new_selector for the next create.
struct RememberedSelector {
    const char* file = nullptr;
    int line = 0;
    const char* name = nullptr;
    SEL_ZqMenuHandler selector = nullptr;
};
// There is one slot, not a queue: a second menu_new_selector before the create replaces the first.
RememberedSelector remembered;

// The picture of a frame; a missing one is reported and ends the program.
engine::Sprite* pictureOf(const char* frameName) {
    engine::SpriteFrame* frame =
        frameName ? engine::SpriteFrameCache::instance().spriteFrameByName(frameName) : nullptr;
    if (frame) return engine::Sprite::createWithSpriteFrame(frame);
    zq_msg_gbk("", kPictureMissing, frameName ? frameName : "(null)");
    // Control comes back from this call, so the callers must cope with a null picture.
    __zq_end_program();
    return nullptr;
}

}  // namespace

SEL_ZqMenuHandler __menu_new_selector(const char* file, int line, const char* name,
                                      SEL_ZqMenuHandler selector) {
    // Only the pointers are kept, and setItem hands them on to the button, so file and name must
    // outlive it; string literals do.
    remembered = {file, line, name, selector};
    return selector;
}

ZqMenu* ZqMenu::createEmpty() {
    auto* button = new ZqMenu();
    return autoreleasedIf(button, button->initWithArray({}));
}

ZqMenu::~ZqMenu() = default;

ZqMenu* ZqMenu::create(const char* plist, const char* normal, const char* selected,
                       const char* disabled, engine::Ref* target, SEL_ZqMenuHandler selector) {
    if (!plist || !*plist) plist = zq_get_plist_for_png(normal);
    // The sheet must be loaded before pictureOf asks the frame cache for its frames.
    zq_add_plist(plist, -1, -1);

    ZqMenu* button = createEmpty();
    if (!button) return nullptr;
    // Each state gets a sprite of its own even when the frame is the same, so that
    // pushSelectedPicture can shift the pressed one alone.
    engine::Sprite* normalPicture = pictureOf(normal);
    engine::Sprite* selectedPicture = pictureOf(selected ? selected : normal);
    engine::Sprite* disabledPicture = pictureOf(disabled ? disabled : normal);
    if (!normalPicture || !selectedPicture || !disabledPicture) return button;
    button->setItem(normalPicture, selectedPicture, disabledPicture, target, selector);

    // A null name cannot reach this point, because pictureOf gave null for it and the function
    // returned above. Only the last character decides: "p3-08.png1" takes its design position,
    // "p3-08.png" goes to the pos rect's centre.
    const size_t length = std::char_traits<char>::length(normal);
    const bool png1 = length > 0 && normal[length - 1] == '1';
    button->setPosition(png1 ? zq_pos(zq_point_of(normal)) : zq_pos_mm(0, 0));
    return button;
}

ZqMenu* ZqMenu::create(const char* plist, const char* frame, engine::Ref* target,
                       SEL_ZqMenuHandler selector) {
    ZqMenu* button = create(plist, frame, nullptr, nullptr, target, selector);
    // If a picture was missing there is no item, and the shift finds no sprite and does nothing.
    if (button) button->pushSelectedPicture();
    return button;
}

ZqMenu* ZqMenu::create(const char* text, const char* fontName, float fontSize, engine::Ref* target,
                       SEL_ZqMenuHandler selector, engine::Color3B colour) {
    ZqMenu* button = createEmpty();
    if (!button) return nullptr;
    // The text is rendered once; the three pictures share its texture.
    engine::LabelTTF* label =
        engine::LabelTTF::create(text ? text : "", fontName ? fontName : "", fontSize);
    if (!label) return button;
    engine::Sprite* pictures[3];
    for (engine::Sprite*& picture : pictures) {
        picture = engine::Sprite::createWithTexture(label->getTexture(), label->getTextureRect());
        picture->setColor(colour);
    }
    button->setItem(pictures[0], pictures[1], pictures[2], target, selector);
    button->setPosition(zq_pos_mm(0, 0));
    button->pushSelectedPicture();
    return button;
}

void ZqMenu::setItem(engine::Sprite* normal, engine::Sprite* selected, engine::Sprite* disabled,
                     engine::Ref* t, SEL_ZqMenuHandler fallback) {
    // The lambda holds a bare pointer to the button, so the item must not be used after the button
    // is gone; it is added as the button's child below.
    auto* item = engine::MenuItemSprite::create(normal, selected, disabled,
                                                [this](engine::Ref* sender) { onClick(sender); });
    target = t;
    // The remembered selector wins over the argument. Clearing it afterwards keeps it from leaking
    // into the next button: after a create that used A, a create given B without menu_new_selector
    // calls B.
    selector = remembered.selector ? remembered.selector : fallback;
    selectorName = remembered.name;
    sourceFile = remembered.file;
    sourceLine = remembered.line;
    remembered.selector = nullptr;

    const engine::Size size = item->getContentSize();
    setContentSize(size);
    // A button is placed by its centre.
    ignoreAnchorPointForPosition(false);
    // The item sits in the middle of a content box of its own size: for a 100 x 40 picture the
    // item goes to (50, 20), and the button's position marks that same point.
    setAnchorPoint({0.5f, 0.5f});
    item->setPosition(size.width / 2, size.height / 2);
    addChild(item);
    inScrollView = false;
    // The button has no parent yet, so the search for a scroll view is left to the first
    // isInScrollView call.
    scrollViewChecked = false;
}

void ZqMenu::pushSelectedPicture() {
    // The shift is relative to the current position, so a second call would move the picture to 8
    // points; each create path calls this once.
    if (engine::Sprite* picture = getSelectedSprite())
        picture->setPosition(picture->getPosition() + kPressedShift);
}

void ZqMenu::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher().addTargetedDelegate(this, priority, true);
}

// Off stage the value is only stored, and registerWithTouchDispatcher reads it when the button
// registers. On stage the existing registration has to be changed as well.
void ZqMenu::setZqMenuPriority(int p) {
    priority = p;
    if (isRunning()) engine::Director::getInstance()->getTouchDispatcher().setPriority(this, p);
}

// The nearest ZqScrollView wins. A negative answer is cached too, so a call made before the button
// is attached under its view would leave it treated as outside.
bool ZqMenu::isInScrollView() {
    if (!scrollViewChecked) {
        scrollViewChecked = true;
        for (engine::Node* n = getParent(); n; n = n->getParent()) {
            if (auto* view = dynamic_cast<ZqScrollView*>(n)) {
                scrollView = view;
                inScrollView = true;
                break;
            }
        }
    }
    return inScrollView;
}

engine::MenuItemSprite* ZqMenu::getMenuItemSprite() const {
    const auto& children = getChildren();
    // Relies on the item being the last child; another kind of node added after it would make this
    // and the sprite getters return null.
    return children.empty() ? nullptr : dynamic_cast<engine::MenuItemSprite*>(children.back());
}

engine::Sprite* ZqMenu::getNormalSprite() const {
    engine::MenuItemSprite* item = getMenuItemSprite();
    return item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
}

engine::Sprite* ZqMenu::getSelectedSprite() const {
    engine::MenuItemSprite* item = getMenuItemSprite();
    return item ? dynamic_cast<engine::Sprite*>(item->getSelectedImage()) : nullptr;
}

engine::Sprite* ZqMenu::getDisabledSprite() const {
    engine::MenuItemSprite* item = getMenuItemSprite();
    return item ? dynamic_cast<engine::Sprite*>(item->getDisabledImage()) : nullptr;
}

void ZqMenu::onClick(engine::Ref*) {
    // The page receives the button, not the item that was pressed. The target must really be of
    // the class the selector belongs to, because menu_new_selector cast it to a member of Ref.
    if (target && selector) (target->*selector)(this);
}

bool ZqMenu::ccTouchBegan(engine::Touch* touch) {
    if (isInScrollView()) {
        engine::Node* parent = scrollView->getParent();
        // The position is in the parent's space and the touch in world space. A 300 x 200 view at
        // (20, 100) in a parent shifted by (0, 50) accepts x from 20 to 320 and y from 150 to 350.
        const engine::Vec2 origin = parent ? parent->convertToWorldSpace(scrollView->getPosition())
                                           : scrollView->getPosition();
        if (!engine::Rect(origin, scrollView->getViewSize()).containsPoint(touch->getLocation()))
            return false;
    }
    // A second finger is turned away here, before it can disturb the engine menu's state for the
    // first.
    if (tracking) return false;
    if (!engine::Menu::ccTouchBegan(touch)) {
        tracking = false;
        return false;
    }
    tracking = true;
    touchId = touch->getID();
    touchStart = touch->getLocation();
    return true;
}

void ZqMenu::ccTouchMoved(engine::Touch* touch) {
    if (!tracking || touch->getID() != touchId) return;
    if (isInScrollView()) {
        const engine::Vec2 travel = touch->getLocation() - touchStart;
        // Each axis is tested alone: 25 points on both axes keeps the press although the finger
        // moved about 35, while 31 on one axis drops it.
        if (std::fabs(travel.x) > kScrollSlop || std::fabs(travel.y) > kScrollSlop) {
            // With tracking off, the later moves and the release of this finger are ignored, so
            // the item cannot fire after a drag.
            tracking = false;
            engine::Menu::ccTouchCancelled(touch);
            return;
        }
    }
    engine::Menu::ccTouchMoved(touch);
}

void ZqMenu::ccTouchEnded(engine::Touch* touch) {
    if (!tracking) return;
    engine::Menu::ccTouchEnded(touch);
    if (touch->getID() == touchId) tracking = false;
}

void ZqMenu::ccTouchCancelled(engine::Touch* touch) {
    if (!tracking) return;
    engine::Menu::ccTouchCancelled(touch);
    // The menu cancels without a touch when it leaves the stage while pressed.
    if (!touch || touch->getID() == touchId) tracking = false;
}
