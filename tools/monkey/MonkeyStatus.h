// MonkeyStatus: what a running monkey shows of itself to a program that watches it, through a
// small file it maps (monkey --status FILE).
//
// The file is written in place through a shared mapping, so it costs no system call a frame
// and still holds the last frame's values when the monkey is killed with SIGKILL: the kernel
// keeps the mapped page. `record` is the game state record as the game loaded it at start,
// before the start-up's first save; `loaded` says it is there. `frame`, `page` and `phase` are
// set before each frame runs, so after a kill they name what the game was doing. A kill can
// land in the middle of an update of these; a reader treats texts as untrusted (they are
// NUL-terminated within their fields only when whole).
#pragma once

#include <cstdint>

#include "PageData.h"

namespace monkey {

struct Status {
    static constexpr char kMagic[8] = "monkey1";

    char magic[8];
    uint32_t loaded;  // 1 once record holds the loaded record
    uint32_t pid;
    uint64_t frame;
    // The running page's scene name, "" in a transition.
    char page[32];
    // What the page was doing: "question" (a message box waits for an answer), and on the slot
    // page "spin" (reels turning), "dialog" (jackpot, new lines or reward), "idle".
    char phase[16];
    GameStateRecord record;
};

}  // namespace monkey
