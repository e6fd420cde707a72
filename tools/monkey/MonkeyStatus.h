// MonkeyStatus: what a running monkey shows of itself to a program that watches it, through a
// small file it maps (monkey --status FILE).
//
// The file is written in place through a shared mapping, so it costs no system call a frame
// and still holds the last frame's values when the monkey is killed with SIGKILL: the kernel
// keeps the mapped page. `record` is the game state record as the game loaded it at start,
// before the start-up's first save; `loaded` says it is there. `frame`, `page` and `phase` are
// set before each frame runs, so after a kill they name what the game was doing. A kill can
// land in the middle of an update of these; a reader treats texts as untrusted (they are
// NUL-terminated within their fields only when whole). A run that kills itself at the moment a
// kill test aimed it at (Options::killAt) names that moment in `killedAt` first.
#pragma once

#include <cstdint>

#include "PageData.h"

namespace monkey {

struct Status {
    static constexpr char kMagic[8] = "monkey2";

    char magic[8];
    uint32_t loaded;  // 1 once record holds the loaded record
    uint32_t pid;
    uint64_t frame;
    // The running page's scene name, "" in a transition.
    char page[32];
    // What the page was doing: "question" (a message box waits for an answer), and on the slot
    // page "spin" (reels turning), "dialog" (jackpot, new lines or reward), "idle".
    char phase[16];
    char killedAt[16];  // "" unless the run killed itself
    // Store purchases the run confirmed (delayed store) and coin packs its ledger credited:
    // more confirmed than credited at a kill is a purchase the kill caught in flight.
    uint32_t purchasesConfirmed;
    uint32_t coinPacksCredited;
    GameStateRecord record;
};

}  // namespace monkey
