// PageMiniGame: one run of a mini-game on its own page. The record's miniGameIndex chooses
// the game (0 chests, 1 red or black cards, 2 jigsaw, 3 big wheel, 4 arithmetic quiz, 5 flying
// prizes; anything else the chests); the page builds it, locks it behind an intro dialog whose
// buttons start it, counts the tries, and once the run is over shows the results panel, whose
// buttons lead back by returnPage (miniGameBackTo, PageRoutes.h: the select page or the slot page).
//
// The run's coins: the games collect them in the record's miniGameWin, which the page clears
// when it opens. When the run ends (MiniGameRun::end(), true only once) they are added to the
// balance and the record is saved, two seconds before the results panel shows them. The big
// wheel writes its items and city points as they are won and saves at once. A page torn down
// mid-run credits nothing; the play it used was saved when it was used.
//
// The random generator is reseeded from the clock when the page opens and the run's draws
// follow in the order of play (rules/minigame), so a run replays from that seed.
//
// The frame is in PageMiniGame.cpp, the games in PageMiniGamePick.cpp (chests, jigsaw, flying
// prizes), PageMiniGameWheel.cpp, PageMiniGameCards.cpp and PageMiniGameQuiz.cpp.
//
// Tags on the page: 555555 tries label; the games' items 1..25 (chests 1..5, tiles 1..25,
// flying prizes 1..7, quiz answers 1..3); the quiz's labels 111111..111114 and 111121.
#pragma once

#include <optional>
#include "Page.h"

#include "PageDialog.h"
#include "ZqMenu.h"
#include "ZqScene.h"
#include "ZqSprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "minigame/MiniGameQuiz.h"
#include "minigame/MiniGameRun.h"

class PageMiniGame : public Page {
public:
    static constexpr int kTriesLabelTag = 555555;
    static constexpr int kQuestionTag = 111111;
    static constexpr int kSumTag = 111112;
    static constexpr int kWrongTags[2] = {111113, 111114};
    static constexpr int kCountdownTag = 111121;
    static constexpr int kChests = 5;
    static constexpr int kTiles = 25;
    static constexpr int kFlyingItems = 7;

    static ZqScene* __scene1();
    static ZqScene* zq_clone() { return __scene1(); }

    bool init() override;

    // -- The frame --------------------------------------------------------------------------
    void cometishi();
    void doplay(ZqMenu* button);
    // The tries label of the game on its board (the wheel, the chests, the cards, the jigsaw).
    void show_Cishu(MiniGame game);
    void hand();
    void move__(float dt);
    // The run is over: its coins credited and saved, music and touch off, results in 2.0 s.
    void pagePage();
    void pagePage(float dt);
    void doOverOk(ZqMenu* button);
    void stopAction() {}

    // -- Treasure chests, jigsaw, flying prizes ---------------------------------------------
    void chest();
    void chest2(ZqMenu* chest);
    void chestJinbi(engine::Node* node, ZqMenu* chest);
    void kaibaoxaing(ZqMenu* chest);
    void jigsaw();
    void jigsawdodo(ZqMenu* tile);
    void pintu(ZqMenu* tile);
    void flying();
    void doflying(ZqMenu* item);
    void flyingMoney(engine::Node* node, ZqMenu* item);
    void flyover();

    // -- Big wheel --------------------------------------------------------------------------
    void zhuanpan();
    void dialdodo(ZqMenu* button);
    void lastZhuanPan();

    // -- Red or black cards -----------------------------------------------------------------
    void poker();
    void pokeeRed(ZqMenu* button);
    void pokerBlack(ZqMenu* button);
    void moveto(bool choice);

    // -- Arithmetic quiz --------------------------------------------------------------------
    void jisuan();
    void daan_fenpei(ZqMenu* button);
    void daan(ZqMenu* button);
    void time__(float dt);

    MiniGame game() const { return game_; }
    const MiniGameRun& getRun() const { return run; }
    // The intro dialog or the results panel while one shows, else null.
    engine::LayerColor* getDimLayer() const { return dialog.dim(); }
    engine::Node* getPanel() const { return dialog.layer(); }
    ZqSprite* getPointerHand() const { return pointerHand; }
    ZqMenu* getSpinButton() const { return spinButton; }
    ZqSprite* getWheel() const { return wheelSprite; }
    int getLastSector() const { return lastSector; }
    ZqMenu* getRedButton() const { return redButton; }
    ZqMenu* getBlackButton() const { return blackButton; }
    ZqSprite* getCurrentCard() const { return currentCard; }
    ZqSprite* getBoard() const { return boardSprite; }
    const QuizRun* getQuiz() const { return quiz ? &*quiz : nullptr; }
    // An item of the running game by its tag, or null.
    ZqMenu* item(int tag) const;

protected:
    ~PageMiniGame() override = default;

private:
    template <class P>
    friend ZqScene* makePageScene(const char* name);
    PageMiniGame() = default;

    // The coins of a chest or a tile, shown at p: the label and, for a prize, the coin icon
    // and particles.
    void revealPrize(engine::Vec2 p, int prize, bool chestGame);
    // The game's background picture and its board, which the game's other pictures are placed
    // from; returns the board.
    ZqSprite* addBoard(const char* sheet, const char* background, const char* board);
    // A picture of the sheet at z-order z, placed by the sheet positions from `reference` (whose
    // frame is referenceFrame).
    ZqSprite* addBeside(const char* sheet, const char* frame, engine::Node* reference,
                        const char* referenceFrame, int z);
    // Items 1..count on or off, grey when off and `grey`.
    void setItemsEnabled(int count, bool enabled, bool grey);
    static void greyOut(ZqMenu* button, bool grey);
    // The running game's buttons under the intro; once the run has ended they stay as the
    // game left them under the results.
    void setControls(bool on);

    MiniGame game_ = MiniGame::Chests;
    MiniGameRun run;
    // The intro, which goes at once, then the results, which the page leaves from.
    PageDialog dialog{this, {148, 11, 0}, [this](bool on) { setControls(on); }};
    ZqSprite* boardSprite = nullptr;
    ZqSprite* pointerHand = nullptr;
    int pointerIndex = 0;
    bool pickLock = false;
    bool leaving = false;

    bool chestOpened[kChests + 1] = {};

    ZqSprite* wheelSprite = nullptr;
    ZqMenu* spinButton = nullptr;
    int lastSector = 0;

    ZqSprite* cardMarker = nullptr;
    ZqSprite* currentCard = nullptr;
    ZqMenu* redButton = nullptr;
    ZqMenu* blackButton = nullptr;
    int pileA = 0;
    int pileB = 0;

    ZqSprite* quizBoard = nullptr;
    ZqSprite* timerFrame = nullptr;
    ZqMenu* answerButtons[3] = {};
    std::optional<QuizRun> quiz;
};
