// The slot page's progression and dialogs: the item icon, the pay lines a city unlocks, the
// jackpot and new-lines dialogs with their shared closing step, and the completed city.
#include <optional>

#include "Jackpot.h"
#include "PageMain.h"
#include "PageScene.h"
#include "PageShow.h"
#include "PageShowCommon.h"
#include "SlotLevels.h"
#include "SlotSpin.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/ParticleSystem.h"
#include "morvane_cache.h"
#include "morvane_layout.h"
#include "morvane_plist.h"

using namespace page_show;

namespace {

// Where the item in use stands: left of the level badge, on the coin bar's row.
const engine::Vec2 kItemIconOffset(-680, 15);

// Zero-based index into groupMaxLines: with five cities a group, cities 1 to 5 give 0 and city 6
// gives 1. do_j_line and do_j_maxBet compute the same index with a literal 5, so the group size
// has to agree with them.
int cityGroup(int city) {
    return (city - 1) / slot::CITIES_PER_GROUP;
}

}  // namespace

// PageDialog calls this through the callback given in the header, and jiangLi calls it before a
// mini-game replaces the page. The panel button is only tinted by item(), not disabled.
void PageShow::setControls(bool on) {
    item(on, on ? engine::Color3B::white() : kOffGrey);
}

// -- Items -----------------------------------------------------------------------------------

void PageShow::daoju() {
    const int selected = data()->selectedItem;
    // 0 stands for no item in use, the value cleanup_daoju stores when an item retires.
    if (selected < 1 || selected > slot::ITEM_COUNT) return;
    // Each spin comes through here, so the last icon and count go first; cleanup_daoju finds the
    // icon by its tag and must meet the new one.
    removeChildByTag(kItemCountTag);
    removeChildByTag(kItemIconTag);
    // Item 1 uses picture 06, the same shift by 5 as in the reward dialog.
    const std::string frame = pageText("p11-%02d.png1", selected + 5);
    ZqSprite* icon = ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, frame.c_str());
    icon->setScale(0.5f);
    icon->setPosition(badgePosition + kItemIconOffset);
    addChild(icon, 7, kItemIconTag);
    const engine::Vec2 still(0, 0);
    // The hops have no net movement and the two turns cancel out, so the icon shrinks away where
    // it stood. The whole list takes 2.4 s, well inside the 5 s of a spin, and only then is the
    // count shown or the item retired.
    icon->runAction(engine::Sequence::create({
        engine::JumpBy::create(0.3f, still, 20, 1),
        engine::JumpBy::create(0.6f, still, -130, 1),
        engine::JumpBy::create(0.3f, still, -40, 1),
        engine::JumpBy::create(0.3f, still, -10, 1),
        engine::RotateBy::create(0.3f, -45),
        engine::RotateBy::create(0.3f, 45),
        engine::ScaleTo::create(0.3f, 0),
        engine::CallFunc::create([this] { cleanup_daoju(); }),
    }));
}

void PageShow::cleanup_daoju() {
    GameStateRecord* d = data();
    engine::Node* icon = getChildByTag(kItemIconTag);
    const int selected = d->selectedItem;
    // The range check guards the array index; a selection outside it counts as nothing left.
    const int left = selected >= 1 && selected <= slot::ITEM_COUNT ? d->itemCount[selected] : 0;
    if (slot::itemRetires(left)) {
        // The selection and its points boost are cleared in one save, so no stored record keeps
        // the boost without the item.
        d->selectedItem = 0;
        d->pointsBoost = 0;
        if (icon) icon->removeFromParent();
        PageData::save();
        return;
    }
    const engine::Vec2 place = badgePosition + kItemIconOffset;
    if (icon) {
        // The animation ended at scale 0; without this the icon would stay invisible.
        icon->setScale(0.5f);
        icon->runAction(engine::MoveTo::create(0.2f, place));
    }
    if (engine::Label* count =
            putLabel(kItemCountTag, pageText("%02d", left), kPageSmallFont, 7, {255, 0, 200}, 1)) {
        // Adding half the label's width keeps its left edge in place however wide the digits are.
        count->setPosition(place + engine::Vec2(count->getContentSize().width / 2 + 30, -30));
    }
}

// -- Pay lines of the city's group -----------------------------------------------------------

void PageShow::lineUnblock() {
    GameStateRecord* d = data();
    const int c = city();
    // A reference into the record: the assignment below changes the limit shared by the whole
    // group, not a local copy.
    int& lines = d->groupMaxLines[cityGroup(c)];
    lines = slot::lineUnblock(c, lines);
    PageData::save();
}

void PageShow::lineUpgrade() {
    GameStateRecord* d = data();
    const int c = city();
    int& lines = d->groupMaxLines[cityGroup(c)];
    const std::optional<int> more = slot::lineUpgrade(c, d->cityLevel[c], lines);
    // Nothing due means no dialog, which also ends the chain of dialogs started by
    // doUnblockOkLast.
    if (!more) return;
    // Copied because `lines` refers to the record and is overwritten next; going from 5 to 10
    // would read "5 -- 10" in the dialog.
    const int before = lines;
    lines = *more;
    // Saved before the dialog opens, so the new lines hold even if it cannot open or the app is
    // killed while it shows.
    PageData::save();

    lineDialog = dialog.open(PageDialog::Pop::Grow);
    if (!lineDialog) return;
    ZqSprite* picture = ZqSprite::ddcreate(nullptr, 0, kShowSheet, "p22-21.png");
    picture->setPosition(zq_pos_at(0.5, 0.5));
    lineDialog->addChild(picture);
    lineDialogLabel =
        pageLabel(pageText("%d -- %d", before, lines), kPageLargeFont, 1, {254, 1, 233});
    if (lineDialogLabel) {
        lineDialogLabel->setPosition(
            picture->getPosition() +
            engine::Vec2(0, -130 + lineDialogLabel->getContentSize().height / 2 + 10));
        lineDialog->addChild(lineDialogLabel);
        lineDialogLabel->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.5f, 0.5f), engine::ScaleTo::create(0.5f, 1.0f),
             engine::ScaleTo::create(0.5f, 0.5f), engine::ScaleTo::create(0.5f, 1.0f)}));
    }
    // This dialog has no button and closes itself, just as the label's four half-second pulses
    // end.
    scheduleOnce(&PageShow::lineTIshi5s, 2.0f);
}

void PageShow::lineTIshi5s(float) {
    unschedule(&PageShow::lineTIshi5s);
    dolineUpgradeBack(nullptr);
}

void PageShow::dolineUpgradeBack(ZqMenu*) {
    // A call with no lines dialog open, or one that close() turns down, changes nothing.
    // lineDialog itself stays set until doUnblockOkLast runs.
    if (!lineDialog || !dialog.close([this] { doUnblockOkLast(); })) return;
    if (lineDialogLabel) lineDialogLabel->stopAllActions();
    lineDialogLabel = nullptr;
}

// -- Jackpot ---------------------------------------------------------------------------------

void PageShow::jiangChi() {
    GameStateRecord* d = data();
    // Taken before money_now applies the jackpot step, so the dialog shows the pool as it stood at
    // the hit.
    const int payout = slot::jackpotPayout(d->jackpotPool);
    jackpotDialog = dialog.open(PageDialog::Pop::Grow);
    if (jackpotDialog) showJackpot(payout);

    // The pool replaces the spin's win, and is paid at once on every way the dialog opens, in
    // the save that clears the mark: no stored record holds both the mark and the paid pool, or
    // the pool as a win that no longer says it is the jackpot.
    money_now(slot::jackpotStep(PageData::spinFields(*d)));
    show_num();
}

// Needs jackpotDialog already set by jiangChi. It only displays the amount; the payment is made by
// the caller.
void PageShow::showJackpot(int payout) {
    ZqSprite* frame = ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, "p21-02.png1");
    jackpotDialog->addChild(frame);
    // Adds the node to the dialog, then places it relative to the frame by the layout names of the
    // two pictures.
    auto placed = [this, frame](engine::Node* node, const char* name, int z) {
        jackpotDialog->addChild(node, z);
        zq_a_to_b("p21-02.png1", frame, name, node);
        return node;
    };
    placed(ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, "p22-20.png1"), "p22-20.png1", 0);
    placed(ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, "p21-01.png1"), "p21-01.png1", 2);
    auto close = [this](const char* name) {
        return ZqMenu::create(kFlyingSheet, name, this,
                              menu_new_selector(nullptr, 0, nullptr, &PageShow::dojiangchiback));
    };
    jackpotCloseButton = close("p11-01.png1");
    placed(jackpotCloseButton, "p11-01.png1", 3);
    placed(close("p11-05.png1"), "p11-05.png1", 3)->setVisible(false);

    const engine::Vec2 amountAt = frame->getPosition() + engine::Vec2(0, 60);
    jackpotLabel = pageLabel(pageText("%d", payout), kPageLargeFont, 1.2f, {255, 0, 0});
    if (jackpotLabel) {
        jackpotLabel->setPosition(amountAt);
        jackpotDialog->addChild(jackpotLabel, 3);
        // The pulse ends on 1.2, the scale the label was made with.
        jackpotLabel->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.5f, 0.5f), engine::ScaleTo::create(0.5f, 1.2f),
             engine::ScaleTo::create(0.5f, 0.5f), engine::ScaleTo::create(0.5f, 1.2f)}));
    }
    ZqSprite* bag = ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, "p21-03.png");
    bag->setPosition(amountAt + engine::Vec2(0, -100));
    jackpotDialog->addChild(bag, 3);
    bag->runAction(engine::JumpBy::create(1.0f, {0, 0}, 30, 4));
    if (engine::ParticleSystem* fountain = zq_particle_clone("lizi/jiangchi.plist")) {
        fountain->setPosition(frame->getPosition());
        fountain->setAutoRemoveOnFinish(true);
        jackpotDialog->addChild(fountain, 10);
    }
}

void PageShow::dojiangchiback(ZqMenu*) {
    // Closing pays nothing, since jiangChi paid when the dialog opened; a second tap during the
    // closing must not run the last step twice.
    if (!jackpotDialog || !dialog.close([this] { doUnblockOkLast(); })) return;
    if (jackpotLabel) jackpotLabel->stopAllActions();
    jackpotLabel = nullptr;
}

// -- Closing a dialog ------------------------------------------------------------------------

void PageShow::pendingJackpotOrLines() {
    GameStateRecord* d = data();
    // The jackpot goes before the lines. jiangChi clears the mark, so when its dialog closes this
    // runs again and reaches lineUpgrade: a reward dialog can be followed by the jackpot, then the
    // new lines, then nothing.
    if (d->jackpotPending) {
        jiangChi();
    } else {
        lineUpgrade();
    }
}

void PageShow::doUnblockOkLast() {
    // Cleared before the next step, because that step may open a dialog and set these pointers
    // again.
    jackpotDialog = nullptr;
    jackpotCloseButton = nullptr;
    lineDialog = nullptr;
    lineDialogLabel = nullptr;
    rewardDialog = nullptr;
    // A dialog opened here keeps the buttons off until it closes in turn (PageDialog).
    pendingJackpotOrLines();
}

// -- A completed city ------------------------------------------------------------------------

void PageShow::cityUpgrade(float) {
    // Runs 1.5 s after sprinOver put up the banner. The cleared city and the pending car move were
    // saved there, so the map finds them in the record.
    unschedule(&PageShow::cityUpgrade);
    zq_replace_scene_from_right(buildPageScene(&PageMain::__scene1), 0.5f, 8.0f);
}
