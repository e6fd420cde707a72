// ZqMenu: the button of every page. A one-item menu whose item shows a normal, a pressed and
// a disabled picture taken from a sprite sheet (and placed at the normal frame's design
// position for "png1" frames), or made of one TTF text.
//
// A press calls a member function of the page with the button:
//     void PageMain::onShop(ZqMenu* sender);
//     ZqMenu::create("page_1.plist", "p3-08.png1", this,
//                    menu_new_selector(nullptr, 0, nullptr, &PageMain::onShop));
// menu_new_selector remembers the call-back (and where it was written) for the next create,
// which takes it from there and forgets it. A create that follows no menu_new_selector uses
// the selector it was given.
//
// Touches: priority -128, swallowing, one finger per button. Inside a ZqScrollView the button
// only takes touches within the view's visible rectangle and lets go without firing once the
// finger has moved more than 30 points along either axis, so dragging a list presses nothing.
// A missing picture is a programming error: a message, then the program ends through the
// director (the button returned has no item and does nothing meanwhile).
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

class ZqMenu;
class ZqScrollView;

// The call-back of a button: (target->*selector)(the button).
using SEL_ZqMenuHandler = void (engine::Ref::*)(ZqMenu*);

class ZqMenu : public engine::Menu {
public:
    static constexpr int kDefaultPriority = -128;

    // Picture button; a null selected or disabled name uses the normal picture for it.
    static ZqMenu* create(const char* plist, const char* normal, const char* selected,
                          const char* disabled, engine::Ref* target, SEL_ZqMenuHandler selector);
    // One picture; pressed, it is drawn 4 points to the lower right.
    static ZqMenu* create(const char* plist, const char* frame, engine::Ref* target,
                          SEL_ZqMenuHandler selector);
    // A TTF text tinted with colour, at the pos rect's centre; pressed, 4 points to the lower
    // right.
    static ZqMenu* create(const char* text, const char* fontName, float fontSize,
                          engine::Ref* target, SEL_ZqMenuHandler selector, engine::Color3B colour);
    ~ZqMenu() override;

    void registerWithTouchDispatcher() override;

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;

    // Applies to the next touch when the button is on stage.
    void setZqMenuPriority(int p);
    int getZqMenuPriority() const { return priority; }
    // Whether an ancestor is a ZqScrollView; looked up once, at the first call.
    bool isInScrollView();
    engine::MenuItemSprite* getMenuItemSprite() const;
    engine::Sprite* getNormalSprite() const;
    engine::Sprite* getSelectedSprite() const;
    engine::Sprite* getDisabledSprite() const;
    void onClick(engine::Ref* sender);

    // Where the call-back was written, as recorded by menu_new_selector.
    const char* getSelectorName() const { return selectorName; }
    const char* getSourceFile() const { return sourceFile; }
    int getSourceLine() const { return sourceLine; }

    // Travel (along x or y) after which a button in a scroll view lets go.
    static constexpr float kScrollSlop = 30.f;

protected:
    ZqMenu() = default;

private:
    static ZqMenu* createEmpty();
    void setItem(engine::Sprite* normal, engine::Sprite* selected, engine::Sprite* disabled,
                 engine::Ref* target, SEL_ZqMenuHandler fallback);
    void pushSelectedPicture();

    bool inScrollView = false;
    ZqScrollView* scrollView = nullptr;
    bool scrollViewChecked = false;
    bool tracking = false;
    int touchId = 0;
    engine::Vec2 touchStart;
    engine::Ref* target = nullptr;  // not retained: the page owns its buttons
    SEL_ZqMenuHandler selector = nullptr;
    const char* selectorName = nullptr;
    const char* sourceFile = nullptr;
    int sourceLine = 0;
    int priority = kDefaultPriority;
};

SEL_ZqMenuHandler __menu_new_selector(const char* file, int line, const char* name,
                                      SEL_ZqMenuHandler selector);

// Returns the selector unchanged and remembers it, with file, line and name, for the next
// ZqMenu::create.
template <typename T>
SEL_ZqMenuHandler menu_new_selector(const char* file, int line, const char* name,
                                    void (T::*selector)(ZqMenu*)) {
    return __menu_new_selector(file, line, name, static_cast<SEL_ZqMenuHandler>(selector));
}
