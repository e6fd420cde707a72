// The pick games' draws.
#include "MiniGamePick.h"

#include <cstdio>

// Draws tries and prizes for the pick games. Each draw takes one number from the generator, so
// adding or reordering calls changes every later result.
std::span<const int> pickPrizes(PickGame game) {
    switch (game) {
        case PickGame::Chests:
            return CHEST_PRIZES;
        case PickGame::Jigsaw:
            return JIGSAW_PRIZES;
        case PickGame::Flying:
            return FLYING_PRIZES;
    }
    return {};
}

int pickTriesMax(PickGame game) {
    return game == PickGame::Jigsaw ? 15 : 4;
}

int drawPickTries(PickGame game, ZqGenerator& gen) {
    const uint32_t r = gen.next();
    // With r = 31 the jigsaw gets 2 tries and the other games 4.
    return game == PickGame::Jigsaw ? static_cast<int>(r % 15) + 1 : static_cast<int>(r & 3) + 1;
}

int drawPickPrize(PickGame game, ZqGenerator& gen) {
    const std::span<const int> table = pickPrizes(game);
    // Repeated entries weight the odds: 5 of the 13 chest entries are 0.
    return table[gen.next() % table.size()];
}

std::string pickPrizeText(int prize) {
    if (prize == 0) return "XX";
    char text[16];
    std::snprintf(text, sizeof text, "%02d", prize);
    return text;
}
