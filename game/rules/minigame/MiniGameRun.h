// MiniGameRun: what the six mini-games share: which game an index runs, the tries of a run,
// its end, and what the results panel shows.
//
// A run is one visit of the mini-game page. The game draws its tries when it is built, each
// spin, pick or draw uses one, and the run ends once: its coin prize (the record's
// miniGameWin) is then credited to the balance, and the page saves before the results panel
// shows it. miniGameWin starts every run at 0 (the page clears it when it opens, whichever
// page opened it), so a run credits its own prize only and never one credited before. The
// big wheel's items and city points are written as they are won and set
// miniGameFlags[1..4], which the results panel shows as icons.
#pragma once

#include <span>

// The record's miniGameIndex values.
enum class MiniGame { Chests = 0, Cards = 1, Jigsaw = 2, Wheel = 3, Quiz = 4, Flying = 5 };

// The game an index runs: anything outside 0..5 runs the treasure chests.
MiniGame miniGameOf(int miniGameIndex);

struct MiniGameRun {
    int triesTotal = 0;
    int triesUsed = 0;
    int prizeSum = 0;  // coins collected so far by the chests, the jigsaw and the cards
    // What the big wheel's flags 1..4 stand for in this run: the items won of each kind and
    // the city points, which the results panel shows beside their icons.
    int flagAmounts[5] = {};

    int triesLeft() const { return triesTotal - triesUsed; }
    bool triesDone() const { return triesUsed >= triesTotal; }

    // Ends the run: true the first time only, so a second end (two taps in one frame, or the
    // quiz's timer and last answer together) cannot credit the prize twice.
    bool end() {
        if (ended_) return false;
        ended_ = true;
        return true;
    }
    bool ended() const { return ended_; }

private:
    bool ended_ = false;
};

// The results panel: the nothing-won panel, or the win panel with an optional coin row and
// one icon per set flag, in flag order 1..4 (item 1, item 2, item 4, city points).
struct MiniGameResults {
    bool nothingWon = false;
    bool coinRow = false;
    int icons[4] = {};  // the flags shown, 1..4
    int iconCount = 0;
};

MiniGameResults miniGameResults(int miniGameWin, std::span<const int, 5> miniGameFlags);
