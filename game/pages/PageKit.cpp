// The shared pieces of the pages.
#include "PageKit.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <set>

#include "PageData.h"
#include "ShopPurchase.h"
#include "ZqSprite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "morvane_iap.h"
#include "morvane_log.h"
#include "morvane_random.h"

// The buffer holds 63 characters and the terminator. vsnprintf cuts longer text there, so a frame
// name built here must fit or it will name no picture.
std::string pageText(const char* fmt, ...) {
    char text[64];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

engine::Label* pageLabel(const std::string& text, const char* font, float scale,
                         engine::Color3B colour) {
    engine::Label* l = engine::Label::create(text, font);
    if (!l) {
        // Ends as a missing picture does: a page without its numbers cannot be played. A page
        // makes many labels in a frame, and the player hears of each font once.
        static std::set<std::string> reported;
        if (reported.insert(font).second) {
            zq_msg_utf8("", "The font %s cannot be used: the game must end.", font);
        }
        __zq_end_program();
        return nullptr;
    }
    l->setScale(scale);
    l->setColor(colour);
    return l;
}

bool unlockInDialog(int& unlocked, int& rewarded, int price, const char* page,
                    const std::function<void()>& openStore) {
    const int before = PageData::shareData()->coins;
    // The purchase works on a copy of the balance. The record's own coins change through
    // changeCoins below, which takes the difference: going from 500 to 300 books -200.
    int coins = before;
    if (unlockWithCoins(coins, unlocked, rewarded, price) == Purchase::ShortOfCoins) {
        if (zq_is_have_iap()) {
            openStore();
        } else {
            zq_msg_utf8("", "You need more coins to buy this, you can get time bonus coins.");
        }
        return false;
    }
    PageData::changeCoins(int64_t{coins} - before, CoinReason::ShopPurchase, page);
    return true;
}

bool buyOneInList(int unlocked, int& count, int price, const char* page,
                  const std::function<void()>& openUnlock, const std::function<void()>& openStore) {
    const int before = PageData::shareData()->coins;
    int coins = before;
    switch (buyOneWithCoins(coins, unlocked, count, price)) {
        case Purchase::Locked:
            openUnlock();
            return false;
        case Purchase::ShortOfCoins:
            // Without a coin store a shortage ends here without a word, unlike in unlockInDialog,
            // which then shows a message.
            if (zq_is_have_iap()) openStore();
            return false;
        case Purchase::Done:
            break;
    }
    PageData::changeCoins(int64_t{coins} - before, CoinReason::ShopPurchase, page);
    return true;
}

void fitWidth(engine::Label* label, float width) {
    const float w = label->getContentSize().width;
    // The content width is unscaled, so the new scale replaces the old one and is not multiplied
    // by it. A text 200 wide at scale 1 gets 0.75 for a width of 150; at scale 0.5 it takes up 100
    // and is left alone. A label of no width is skipped, which also avoids a division by zero.
    if (w * label->getScaleX() > width && w > 0) label->setScale(width / w);
}

void sparkleOver(engine::Node* page, engine::Node* button, float lowY, int tag) {
    const engine::Size size = button->getContentSize();
    ZqSprite* star = ZqSprite::ddcreate(nullptr, 0, kPageSheet, "p1-05.png");
    star->setBlendFunc(engine::BlendFunc::additive());
    page->addChild(star, 20, tag);
    // The height is drawn before the offset across, the order recorded sessions replay.
    const float up = zq_rand_float(lowY, size.height / 6);
    const float across = zq_rand_float(0, 50);
    // Across, the star lands 20 to 70 to the right of the button's left edge: for a button 200
    // wide at x = 300, between 220 and 270.
    star->setPosition(button->getPositionX() - size.width / 2 + 20 + across,
                      button->getPositionY() + up);
    star->setScale(0);
    // Three sequences of 0.8 s run side by side for scale, opacity and turn. This one also removes
    // the star at its end, by tag, so no other kind of child on the page may use that tag.
    star->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.4f, zq_rand_float(1.0f, 2.5f)),
        engine::ScaleTo::create(0.4f, 0),
        engine::CallFunc::create([page, tag] { page->removeChildByTag(tag); }),
    }));
    star->runAction(engine::Sequence::create(
        {engine::FadeTo::create(0.4f, 255), engine::FadeTo::create(0.4f, 0)}));
    star->runAction(engine::Sequence::create(
        {engine::RotateTo::create(0.4f, -45), engine::RotateTo::create(0.4f, 45)}));
}

// The starting scale is whatever the caller left on the node. The end is 1.0, so a node meant to
// rest at another size would lose it.
void popIn(engine::Node* node) {
    node->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.05f, 1.2f),
        engine::ScaleTo::create(0.1f, 1.0f),
        engine::ScaleTo::create(0.1f, 1.05f),
        engine::ScaleTo::create(0.1f, 1.0f),
    }));
}
