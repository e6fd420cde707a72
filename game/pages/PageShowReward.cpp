// The slot page's reward: the dialog that announces an item or a mini-game the player gets for
// the first time, and the mini-game a reward starts at once when it came up before.
#include "PageMiniGame.h"
#include "PageRoutes.h"
#include "PageScene.h"
#include "PageShow.h"
#include "PageShowCommon.h"
#include "RewardRules.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/TransitionSlideIn.h"
#include "morvane_cache.h"
#include "morvane_plist.h"
#include "morvane_random.h"

using namespace page_show;

namespace {

constexpr const char* kRewardFrame = "p11-04.png1";
// Where the dialog's caption stands from the frame's centre.
const engine::Vec2 kCaptionOffset(90, 55);
// The icons of mini-games 1..6, at number - 1.
constexpr const char* kMiniGameIcons[GameStateRecord::kMiniGames] = {
    "p12-09.png1", "p12-10.png1", "p12-11.png1", "p12-12.png1", "p12-13.png1", "p12-16.png1"};

}  // namespace

void PageShow::jiangLi() {
    GameStateRecord* d = data();
    d->rewardPending = 0;
    const Reward reward =
        drawReward(zq_generator(), city(), d->itemRewarded.value, d->itemUnlocked.value,
                   d->miniGameRewarded.value, d->miniGameUnlocked.value);

    if (reward.kind == Reward::Kind::MiniGameStart) {
        // The game the player has had before runs now and comes back to this page; the record
        // says so before the page goes. The spin's line wins are paid by the end of the spin,
        // a jackpot it hit on the next entry to this page.
        d->miniGameIndex = reward.number - 1;
        d->returnPage = miniGameCode(BackTo::Slot);
        PageData::save();
        // The page goes at the next frame: nothing on it takes a tap meanwhile.
        setControls(false);
        ZqScene* next = buildPageScene(&PageMiniGame::__scene1);
        engine::Director::getInstance()->replaceScene(
            engine::TransitionMoveInT::create(0.5f, next));
        PageData::save();
        return;
    }

    rewardDialog = dialog.open(PageDialog::Pop::Bounce);
    if (!rewardDialog) {
        PageData::save();
        return;
    }
    ZqSprite* frame = ZqSprite::ddcreate(nullptr, 0, kShowSheet, kRewardFrame);
    rewardDialog->addChild(frame);
    auto placed = [this, frame](engine::Node* node, const char* name, int z) {
        rewardDialog->addChild(node, z);
        zq_a_to_b(kRewardFrame, frame, name, node);
        return node;
    };
    auto button = [this](const char* sheet, const char* name) {
        return ZqMenu::create(sheet, name, this,
                              menu_new_selector(nullptr, 0, nullptr, &PageShow::doUnblockOk));
    };
    rewardOkButton = button(kShowSheet, "p11-05.png1");
    placed(rewardOkButton, "p11-05.png1", 0);
    rewardCloseButton = button(kFlyingSheet, "p11-01.png1");
    placed(rewardCloseButton, "p11-01.png1", 3);

    const bool isItem = reward.kind == Reward::Kind::Item;
    const std::string icon = isItem ? pageText("p11-%02d.png1", reward.number + 5)
                                    : std::string(kMiniGameIcons[reward.number - 1]);
    engine::Node* iconSprite =
        placed(ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, icon.c_str()), icon.c_str(), 0);
    if (isItem) {
        if (engine::ParticleSystem* sparkle = zq_particle_clone("lizi/daoju.plist")) {
            sparkle->setPosition(iconSprite->getPosition());
            sparkle->setAutoRemoveOnFinish(true);
            rewardDialog->addChild(sparkle, 10);
        }
    }
    if (engine::Label* caption =
            pageLabel(isItem ? "(PROPS)" : "(GAMES)", kPageLargeFont, 1, {255, 0, 0})) {
        caption->setPosition(frame->getPosition() + kCaptionOffset);
        rewardDialog->addChild(caption, 1);
    }
    PageData::save();
}

void PageShow::doUnblockOk(ZqMenu*) {
    if (!rewardDialog || !dialog.close([this] { doUnblockOkLast(); })) return;
    rewardOkButton = nullptr;
    rewardCloseButton = nullptr;
}
