// PageShow: the slot machine of the current city.
//
// Five reels of three rows stand in the reel window. A spin takes lines x bet coins, feeds
// the jackpot pool and the city's progress points, rebuilds the five reel strips (the new grid
// is drawn on the way, by the rules of rules/SlotDraw.h) and scrolls them; the reels stop left
// to right between 1.97 and 4.41 s, and 5.0 s after the tap the end-of-spin handler
// (sprinOver) evaluates the active lines, pays, shows the winning lines in turn and opens the
// dialog the spin earned: the jackpot, a reward, the new pay lines, or the completed city,
// which leads back to the map. A reward that hits a mini-game the player has had before starts
// that game at once, and the slot page comes back when it ends.
//
// Every coin a dialog or label shows is in `coins` before the page moves on: a spin is a value
// of rules/SpinSettlement.h, whose steps the page applies where the spin has them (the stake at
// the tap, the points after the draw, the evaluation when the reels stop, then the payout and
// the jackpot through money_now), each step one save with its ledger entries; a start after a
// kill applies the steps still due in the same way (PageData::load). The coins that fly to the
// balance only refresh its label. The record is saved after each change, before any page
// change.
//
// The page's own files: PageShow.cpp (the frame, the labels, the buttons, the bonus panel and
// the coin flights), PageShowSpin.cpp (the reels, the spin cycle, the controls and the line
// display), PageShowDialogs.cpp (the item icon, the levels, the dialogs, city completion),
// PageShowReward.cpp (the reward dialog and the mini-game a reward starts).
//
// Node tags on the page layer: 111111 coins, 111116 jackpot, 111117 total bet, 111118 last
// win, 111119 lines, 111120 bet, 111121 level badge, 55555 free coins, 888888 sparkle,
// 11111700 item icon, 11112100 item count. In the line layer: 200001..200015 cell frames
// (row-major, top row first), 220001..220020 line pictures. In the reel layers: 11..220, the
// strip sprites.
#pragma once

#include "AutoSpin.h"
#include "CoinLedger.h"
#include "FreeCoins.h"
#include "Page.h"
#include "PageDialog.h"
#include "PayLines.h"
#include "SlotDraw.h"
#include "SlotSymbols.h"
#include "SpinSettlement.h"
#include "ZqLayerRect.h"
#include "ZqMenu.h"
#include "ZqScene.h"
#include "ZqSprite.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Sequence;
}

class PageShow : public Page {
public:
    static constexpr int kCoinLabelTag = 111111;
    static constexpr int kJackpotLabelTag = 111116;
    static constexpr int kTotalBetLabelTag = 111117;
    static constexpr int kLastWinLabelTag = 111118;
    static constexpr int kLinesLabelTag = 111119;
    static constexpr int kBetLabelTag = 111120;
    static constexpr int kLevelBadgeTag = 111121;
    static constexpr int kFreeCoinsLabelTag = FreeCoins::kLabelTag;
    static constexpr int kSparkleTag = 888888;
    static constexpr int kItemIconTag = 11111700;
    static constexpr int kItemCountTag = 11112100;
    static constexpr int kFirstCellFrameTag = 200001;
    static constexpr int kLineTagBase = 220000;
    // The first strip sprite of reel c is tagged kFirstStripTag[c] + 1.
    static constexpr int kFirstStripTag[slot::REELS + 1] = {0, 10, 32, 64, 106, 158};
    // When the end-of-spin handler runs, after the tap.
    static constexpr float kSpinSeconds = 5.0f;

    static ZqScene* __scene1();
    static ZqScene* zq_clone() { return __scene1(); }

    // Page entry: the frame, the reels, the line layer, the labels, then the dialog the record
    // asks for (a jackpot still unpaid, or new pay lines), the item in use and the max bet.
    bool init() override;
    // The page on screen: the ad point of each entry.
    void onEnter() override;

    // -- Reels ------------------------------------------------------------------------------
    // The full draw of page entry into `screen`.
    void lastGaiLv();
    // Removes the strips and rebuilds all five from `screen` (drawing the new grid on the way
    // while `generating` is set), the reel layers back at rest.
    void number();
    // The five motion lists: wind-up, two rows a step, overshoot and settle.
    void array_too();

    // -- Spin cycle and controls ------------------------------------------------------------
    void do_j_spin(ZqMenu* button);
    void sprinOver(float dt);
    void do_j_bet(ZqMenu* button);
    void do_j_line(ZqMenu* button);
    void do_j_maxBet(ZqMenu* button);
    // Enables or disables the buttons and tints them, the panel button and the two plates.
    void item(bool enabled, engine::Color3B colour);
    // The reel sounds of a spin, and one of them.
    void s_music();
    void doPlaySound(engine::Ref* unused);

    // -- Pay lines --------------------------------------------------------------------------
    // Evaluates lines 1..n of `screen`: raises the jackpot and reward flags, puts the line wins
    // into spinWin and totalWon and the win bonus into spinWin (one save), and records the
    // winning lines and cells.
    void line0_n_win(int n);
    // Builds the line layer: the 15 cell frames and the 20 line pictures, all hidden.
    void isLineAnd_kuang_false();
    // Line pictures 1..n shown or hidden; every cell frame hidden.
    void line_0_20(int n, bool visible);
    // The display cycle of the winning lines.
    void win_xian();
    void zhongjian(float dt);
    void counterchange(float dt);
    void winLinecounterchange();
    void lineKuangVisibleYES(float dt);
    void lineKuangVisibleNO(float dt);

    // -- Jackpot, items, levels and dialogs -------------------------------------------------
    // Opens the jackpot dialog and pays the pool itself, in place of the spin's win, in one
    // save (the caller pays nothing more).
    void jiangChi();
    void dojiangchiback(ZqMenu* button);
    void daoju();
    void cleanup_daoju();
    void lineUnblock();
    void lineUpgrade();
    void dolineUpgradeBack(ZqMenu* button);
    void lineTIshi5s(float dt);
    void cityUpgrade(float dt);
    // The last step of every dialog: the pending jackpot or the next pay lines, buttons on.
    void doUnblockOkLast();

    // -- Reward -----------------------------------------------------------------------------
    // The reward of the spin that raised rewardPending: an item or a mini-game unlocked for
    // the first time is announced in the reward dialog; a mini-game that came up before
    // replaces the page at once (no bought play is used), and the slot page comes back when
    // it ends.
    void jiangLi();
    // Both buttons of the reward dialog.
    void doUnblockOk(ZqMenu* button);

    // -- Frame, counters, bonus panel -------------------------------------------------------
    // Rebuilds the number labels and the level badge; takes a level step and keeps a non-zero
    // spinWin as lastWin first.
    void show_num();
    void do_j_buy(ZqMenu* button);
    void do_j_home(ZqMenu* button);
    void do_j_set(ZqMenu* button);
    void do_j_sound(ZqMenu* button);
    void do_j_share(ZqMenu* button);
    void Moreapp(ZqMenu* button);
    void do_j_Coins(ZqMenu* button);
    // The bonus panel's step: the jackpot face, or the coins face while free coins are due.
    void timeFive(float dt);
    void timesGiveJinbi();
    void jinbi_donghua(float dt);
    // Applies a payout or jackpot step (its coins and fields in one save) and flies ten coins
    // from the win plate to the balance.
    void money_now(const slot::SpinChange& payout);
    void money_move(engine::Ref* unused);

    // -- The machine's state, as the handlers above leave it ----------------------------------
    slot::Screen screen = {};
    int cellFrameTag[slot::ROWS][slot::REELS + 1] = {};
    int winLineTags[slot::LINE_COUNT] = {};
    int winCellTags[slot::LINE_COUNT][slot::REELS] = {};
    int winCount = 0;
    int showIndex = 0;
    int scanIndex = 0;
    bool cycleStopped = false;
    bool generating = false;
    bool panelShowsJackpot = true;

    // The nodes tests and the dialogs reach.
    ZqSprite* getReelWindow() const { return reelWindow; }
    engine::Layer* getReelLayer(int reel) const { return reelLayers[reel - 1]; }
    engine::Layer* getLineLayer() const { return lineLayer; }
    ZqMenu* getSpinButton() const { return spinButton; }
    AutoSpin* getAutoSpin() const { return autoSpin; }
    ZqMenu* getBetButton() const { return betButton; }
    ZqMenu* getLineButton() const { return lineButton; }
    ZqMenu* getMaxBetButton() const { return maxBetButton; }
    ZqMenu* getPanelButton() const { return panelButton; }
    ZqMenu* getSoundButton() const { return soundButton; }
    ZqMenu* getBuyButton() const { return buyButton; }
    ZqMenu* getHomeButton() const { return homeButton; }
    ZqMenu* getShopButton() const { return shopButton; }
    ZqMenu* getShareButton() const { return shareButton; }
    ZqMenu* getMoreAppsButton() const { return moreAppsButton; }
    ZqSprite* getSoundOffMark() const { return soundOffMark; }
    // The dialog on screen: its layer (jackpot, new lines) and the dimming layer under it.
    engine::Layer* getJackpotDialog() const { return jackpotDialog; }
    engine::Layer* getLineDialog() const { return lineDialog; }
    engine::LayerColor* getDimLayer() const { return dialog.dim(); }
    ZqMenu* getJackpotCloseButton() const { return jackpotCloseButton; }
    engine::Label* getLineDialogLabel() const { return lineDialogLabel; }
    engine::Layer* getRewardDialog() const { return rewardDialog; }
    // The reward dialog's OK and close buttons; null once it is closing.
    ZqMenu* getRewardOkButton() const { return rewardOkButton; }
    ZqMenu* getRewardCloseButton() const { return rewardCloseButton; }

protected:
    ~PageShow() override;

private:
    template <class P>
    friend ZqScene* makePageScene(const char* name);
    PageShow() = default;

    // The current city, held to 1..35 for indexing.
    static int city();
    // Leaves for the coin store or the item shop, which lead back here.
    void openOverlay(ZqScene* (*page)());
    // Stops the winning-line cycle (the bet, line and max-bet controls).
    void stopCycle();
    // The page's controls under a dialog: item() off and grey, or on and white.
    void setControls(bool on);
    // The jackpot dialog's frame, buttons, amount, bag and fountain, in jackpotDialog.
    void showJackpot(int payout);
    // The jackpot still pending, paid with its dialog, or else the next pay lines.
    void pendingJackpotOrLines();
    // Replaces the label tagged `tag` by a new one of the page's bitmap fonts.
    engine::Label* putLabel(int tag, const std::string& text, const char* font, int z,
                            engine::Color3B colour, float scale);

    ZqSprite* reelWindow = nullptr;
    ZqLayerRect* reelClip = nullptr;
    engine::Layer* reelLayers[slot::REELS] = {};
    engine::RefPtr<engine::Sequence> reelActions[slot::REELS];
    engine::Layer* lineLayer = nullptr;

    ZqMenu* buyButton = nullptr;
    ZqMenu* homeButton = nullptr;
    ZqMenu* shopButton = nullptr;
    ZqMenu* soundButton = nullptr;
    ZqSprite* soundOffMark = nullptr;
    ZqMenu* panelButton = nullptr;
    ZqSprite* jackpotFace = nullptr;
    ZqSprite* coinsFace = nullptr;
    ZqSprite* betPlate = nullptr;
    ZqMenu* lineButton = nullptr;
    ZqMenu* betButton = nullptr;
    ZqSprite* winPlate = nullptr;
    ZqMenu* maxBetButton = nullptr;
    ZqMenu* shareButton = nullptr;
    ZqMenu* spinButton = nullptr;
    ZqMenu* moreAppsButton = nullptr;
    AutoSpin* autoSpin = nullptr;

    engine::Vec2 badgePosition;
    // One dialog at a time; each closes into doUnblockOkLast.
    PageDialog dialog{this, {140, 20, 0.35f}, [this](bool on) { setControls(on); }};
    // The layer of the open dialog under the name of its kind; null while another kind or none
    // is open.
    engine::Layer* jackpotDialog = nullptr;
    engine::Label* jackpotLabel = nullptr;
    ZqMenu* jackpotCloseButton = nullptr;
    engine::Layer* lineDialog = nullptr;
    engine::Label* lineDialogLabel = nullptr;
    engine::Layer* rewardDialog = nullptr;
    ZqMenu* rewardOkButton = nullptr;
    ZqMenu* rewardCloseButton = nullptr;

    int soundStep = 0;
    unsigned spinSoundId = 0;
    // The coins label green and pulsing in the panel's number slot; the shower's coins under
    // the payout's.
    FreeCoins freeCoins{this, "PageShow", {{-5, -43}, 1, {100, 255, 0}, true, 8}};
    int flightCount = 0;
};
