// minisim: what each mini-game pays per play, next to the price of a play.
//
// Two figures a game:
// - "table": the expectation when every draw is an independent uniform pick from its range,
//   exact, from the draw tables alone: a pick game's tries times its table's mean, the cards
//   likewise, the wheel by Wald's identity over its extra spins, the quiz over all 3^7 ways
//   of answering.
// - "seeds": the game played by the rule code the page runs, with the page's generator. The
//   page reseeds from the clock (low 31 bits of the microseconds) when it opens, and nothing
//   else draws during a run, so a run is a function of its seed: --exact plays all 2^31 seeds,
//   otherwise --runs N seeds are sampled and the coins get a 95% interval. The two figures
//   differ where the first values after a seeding are not independent of each other.
//
//   minisim [--runs N | --exact] [--threads T] [--json]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "ShopItems.h"
#include "ZqGenerator.h"
#include "minigame/MiniGameCards.h"
#include "minigame/MiniGamePick.h"
#include "minigame/MiniGameQuiz.h"
#include "minigame/MiniGameRun.h"
#include "minigame/MiniGameSelect.h"
#include "minigame/Wheel.h"

namespace {

// The items the wheel gives, in the order of its flags 1..3: items 1, 2 and 4.
constexpr int kWheelItems[3] = {1, 2, 4};

struct Outcome {
    int coins = 0;
    int items[3] = {};  // items 1, 2, 4
    int points = 0;     // city points
    int tries = 0;
};

// Expectations per play.
struct Expectation {
    double coins = 0, items[3] = {}, points = 0, tries = 0;
};

// The pick games and the cards: tries drawn first, then one draw a try.
template <class TriesFn, class PrizeFn>
Outcome playDraws(ZqGenerator& gen, TriesFn tries, PrizeFn prize) {
    MiniGameRun run;
    run.triesTotal = tries(gen);
    while (!run.triesDone()) {
        run.prizeSum += prize(gen);
        run.triesUsed += 1;
    }
    Outcome o;
    o.coins = run.prizeSum;
    o.tries = run.triesTotal;
    return o;
}

Outcome playPick(PickGame game, ZqGenerator& gen) {
    return playDraws(
        gen, [game](ZqGenerator& g) { return drawPickTries(game, g); },
        [game](ZqGenerator& g) { return drawPickPrize(game, g); });
}

Outcome playChests(ZqGenerator& gen) {
    return playPick(PickGame::Chests, gen);
}
Outcome playJigsaw(ZqGenerator& gen) {
    return playPick(PickGame::Jigsaw, gen);
}
Outcome playFlying(ZqGenerator& gen) {
    return playPick(PickGame::Flying, gen);
}
Outcome playCards(ZqGenerator& gen) {
    return playDraws(gen, drawCardCount, [](ZqGenerator& g) { return drawCard(g).prize; });
}

Outcome playWheel(ZqGenerator& gen) {
    MiniGameRun run;
    run.triesTotal = drawWheelSpinCount(gen);
    int items[10] = {}, flags[5] = {};
    Outcome o;
    while (!run.triesDone()) {
        const int sector = drawWheelSector(gen);
        run.triesUsed += 1;
        applyWheelPrize(WHEEL_PRIZES[sector], o.coins, run.triesTotal, o.points, items, flags);
    }
    for (int i = 0; i < 3; ++i) o.items[i] = items[kWheelItems[i] - 1];
    o.tries = run.triesTotal;
    return o;
}

// Exact expectations over independent uniform draws.

double meanOf(std::span<const int> values) {
    double sum = 0;
    for (int v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

Expectation tableOfDraws(double meanTries, double meanPrize) {
    Expectation e;
    e.tries = meanTries;
    e.coins = meanTries * meanPrize;
    return e;
}

Expectation tableOfPick(PickGame game) {
    const double meanTries = (1 + pickTriesMax(game)) / 2.0;
    return tableOfDraws(meanTries, meanOf(pickPrizes(game)));
}

Expectation tableOfCards() {
    int prizes[CARD_KINDS];
    for (int q = 0; q < CARD_KINDS; ++q) prizes[q] = cardOf(q).prize;
    return tableOfDraws((CARD_DRAWS_MIN + CARD_DRAWS_MAX) / 2.0, meanOf(prizes));
}

Expectation tableOfWheel() {
    // Spins N = initial + the extra spins of every spin, so E[N] = E[initial] / (1 - E[extra]);
    // the prizes of the spins are independent of whether a spin happens (Wald).
    Expectation perSpin;
    double extra = 0;
    for (int r = 0; r < 36; ++r) {
        const WheelPrize& p = WHEEL_PRIZES[WHEEL_SECTOR_OF[r]];
        perSpin.coins += p.coins / 36.0;
        perSpin.points += p.cityPoints / 36.0;
        extra += p.extraSpins / 36.0;
        for (int i = 0; i < 3; ++i) perSpin.items[i] += (p.item == kWheelItems[i]) / 36.0;
    }
    const double spins = meanOf(SPIN_COUNTS) / (1.0 - extra);
    Expectation e;
    e.tries = spins;
    e.coins = spins * perSpin.coins;
    e.points = spins * perSpin.points;
    for (int i = 0; i < 3; ++i) e.items[i] = spins * perSpin.items[i];
    return e;
}

// The quiz by a player who taps one of the three answers at random: every one of the 3^7
// ways of answering seven questions is equally likely against each question's right slot.
Expectation tableOfQuizTapper() {
    double total = 0;
    int patterns = 0;
    for (int code = 0; code < 2187; ++code) {
        int right = 0;
        for (int q = 0, c = code; q < QUIZ_QUESTIONS; ++q, c /= 3) right += c % 3 == 0;
        total += QUIZ_PRIZES[right];
        ++patterns;
    }
    Expectation e;
    e.tries = QUIZ_QUESTIONS;
    e.coins = total / patterns;
    return e;
}

// The quiz by a player who takes the largest of the three numbers, which is always the sum.
Expectation tableOfQuizReader() {
    Expectation e;
    e.tries = QUIZ_QUESTIONS;
    e.coins = QUIZ_PRIZES[QUIZ_QUESTIONS];
    return e;
}

// Sums over the runs of one thread; integers, so the exact run adds up without rounding.
struct Sums {
    uint64_t runs = 0, coins = 0, coinsSquared = 0, items[3] = {}, points = 0, tries = 0;
    int maxCoins = 0;

    void add(const Outcome& o) {
        runs += 1;
        coins += static_cast<uint64_t>(o.coins);
        coinsSquared += static_cast<uint64_t>(o.coins) * static_cast<uint64_t>(o.coins);
        for (int i = 0; i < 3; ++i) items[i] += static_cast<uint64_t>(o.items[i]);
        points += static_cast<uint64_t>(o.points);
        tries += static_cast<uint64_t>(o.tries);
        maxCoins = std::max(maxCoins, o.coins);
    }
    void add(const Sums& s) {
        runs += s.runs;
        coins += s.coins;
        coinsSquared += s.coinsSquared;
        for (int i = 0; i < 3; ++i) items[i] += s.items[i];
        points += s.points;
        tries += s.tries;
        maxCoins = std::max(maxCoins, s.maxCoins);
    }
};

using Runner = Outcome (*)(ZqGenerator&);

// Plays seeds [first, last) when exact, else `count` seeds drawn from a generator of its own.
Sums playSeeds(Runner play, bool exact, uint64_t first, uint64_t last, uint32_t sampler) {
    Sums sums;
    ZqGenerator gen, pick;
    pick.seed(sampler);
    for (uint64_t i = first; i < last; ++i) {
        gen.seed(exact ? static_cast<uint32_t>(i) : pick.next());
        sums.add(play(gen));
    }
    return sums;
}

struct Options {
    bool exact = false;
    bool json = false;
    uint64_t runs = 20'000'000;
    int threads = 0;
};

Sums playAll(Runner play, const Options& opt) {
    const uint64_t total = opt.exact ? (uint64_t{1} << 31) : opt.runs;
    std::vector<Sums> parts(static_cast<size_t>(opt.threads));
    std::vector<std::thread> workers;
    for (int t = 0; t < opt.threads; ++t) {
        const uint64_t first =
            total * static_cast<uint64_t>(t) / static_cast<uint64_t>(opt.threads);
        const uint64_t last =
            total * static_cast<uint64_t>(t + 1) / static_cast<uint64_t>(opt.threads);
        workers.emplace_back([&, t, first, last] {
            parts[static_cast<size_t>(t)] =
                playSeeds(play, opt.exact, first, last, 0x5eed0000u + static_cast<uint32_t>(t));
        });
    }
    for (std::thread& w : workers) w.join();
    Sums all;
    for (const Sums& s : parts) all.add(s);
    return all;
}

struct Game {
    const char* name;
    int m;  // number on the select page
    Expectation table;
    Runner play;  // null: the outcome does not depend on the draws
};

struct Row {
    const Game* game;
    Sums seeds;
    double seconds = 0;
};

double itemValue(const double items[3]) {
    double v = 0;
    for (int i = 0; i < 3; ++i) v += items[i] * itemPrice(kWheelItems[i]).coins;
    return v;
}

std::string machine() {
    std::ifstream cpu("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpu, line))
        if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    return "unknown";
}

void printText(const std::vector<Row>& rows, const Options& opt) {
    std::printf("machine: %s, %u cores, %d threads; %s\n", machine().c_str(),
                std::thread::hardware_concurrency(), opt.threads,
                opt.exact ? "seeds: all 2^31" : "seeds: sampled");
    std::printf("%-22s %5s %9s %18s %7s %7s %7s %8s %7s %7s\n", "game", "price", "table",
                opt.exact ? "seeds (all)" : "seeds (95%)", "item 1", "item 2", "item 4", "points",
                "tries", "return");
    for (const Row& r : rows) {
        const Game& g = *r.game;
        const double price = miniGamePrice(g.m).coins;
        double coins = g.table.coins, items[3], points = g.table.points, tries = g.table.tries;
        std::copy(std::begin(g.table.items), std::end(g.table.items), items);
        char seeds[32] = "-";
        if (g.play) {
            const double n = static_cast<double>(r.seeds.runs);
            coins = static_cast<double>(r.seeds.coins) / n;
            const double var = static_cast<double>(r.seeds.coinsSquared) / n - coins * coins;
            const double half = 1.96 * std::sqrt(std::max(var, 0.0) / n);
            for (int i = 0; i < 3; ++i) items[i] = static_cast<double>(r.seeds.items[i]) / n;
            points = static_cast<double>(r.seeds.points) / n;
            tries = static_cast<double>(r.seeds.tries) / n;
            if (opt.exact)
                std::snprintf(seeds, sizeof seeds, "%.4f", coins);
            else
                std::snprintf(seeds, sizeof seeds, "%.3f +- %.3f", coins, half);
        }
        std::printf("%-22s %5.0f %9.4f %18s %7.4f %7.4f %7.4f %8.3f %7.4f %6.1f%%\n", g.name, price,
                    g.table.coins, seeds, items[0], items[1], items[2], points, tries,
                    100.0 * (coins + itemValue(items)) / price);
    }
    for (const Row& r : rows)
        if (r.game->play && r.seconds > 0)
            std::printf("%s: %.1f M runs/s, %.1f M runs/s per thread\n", r.game->name,
                        static_cast<double>(r.seeds.runs) / r.seconds / 1e6,
                        static_cast<double>(r.seeds.runs) / r.seconds / 1e6 / opt.threads);
}

void printExpectation(const char* key, const Expectation& e) {
    std::printf(
        "\"%s\": {\"coins\": %.6f, \"item1\": %.6f, \"item2\": %.6f, \"item4\": %.6f, "
        "\"cityPoints\": %.6f, \"tries\": %.6f}",
        key, e.coins, e.items[0], e.items[1], e.items[2], e.points, e.tries);
}

void printJson(const std::vector<Row>& rows, const Options& opt) {
    std::printf("{\"machine\": \"%s\", \"cores\": %u, \"threads\": %d, \"exact\": %s, \"games\": [",
                machine().c_str(), std::thread::hardware_concurrency(), opt.threads,
                opt.exact ? "true" : "false");
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const Game& g = *r.game;
        std::printf("%s\n  {\"name\": \"%s\", \"game\": %d, \"price\": %d, ", i ? "," : "", g.name,
                    g.m, miniGamePrice(g.m).coins);
        printExpectation("table", g.table);
        if (g.play) {
            const double n = static_cast<double>(r.seeds.runs);
            Expectation s;
            s.coins = static_cast<double>(r.seeds.coins) / n;
            for (int k = 0; k < 3; ++k) s.items[k] = static_cast<double>(r.seeds.items[k]) / n;
            s.points = static_cast<double>(r.seeds.points) / n;
            s.tries = static_cast<double>(r.seeds.tries) / n;
            const double var = static_cast<double>(r.seeds.coinsSquared) / n - s.coins * s.coins;
            std::printf(", ");
            printExpectation("seeds", s);
            std::printf(
                ", \"runs\": %llu, \"coinsCi95\": %.6f, \"maxCoins\": %d, \"seconds\": %.3f",
                static_cast<unsigned long long>(r.seeds.runs),
                opt.exact ? 0.0 : 1.96 * std::sqrt(std::max(var, 0.0) / n), r.seeds.maxCoins,
                r.seconds);
        }
        std::printf("}");
    }
    std::printf("\n]}\n");
}

int usage() {
    std::fprintf(stderr, "usage: minisim [--runs N | --exact] [--threads T] [--json]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--exact") {
            opt.exact = true;
        } else if (a == "--json") {
            opt.json = true;
        } else if ((a == "--runs" || a == "--threads") && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long long v = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0' || v == 0 || (a == "--threads" && v > 1024)) return usage();
            if (a == "--runs")
                opt.runs = v;
            else
                opt.threads = static_cast<int>(v);
        } else {
            return usage();
        }
    }
    if (opt.threads == 0)
        opt.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    const Game games[] = {
        {"treasure chests", 1, tableOfPick(PickGame::Chests), playChests},
        {"red or black cards", 2, tableOfCards(), playCards},
        {"jigsaw", 3, tableOfPick(PickGame::Jigsaw), playJigsaw},
        {"big wheel", 4, tableOfWheel(), playWheel},
        {"quiz (answers right)", 5, tableOfQuizReader(), nullptr},
        {"quiz (taps at random)", 5, tableOfQuizTapper(), nullptr},
        {"flying prizes", 6, tableOfPick(PickGame::Flying), playFlying},
    };
    std::vector<Row> rows;
    for (const Game& g : games) {
        Row row{&g, {}, 0};
        if (g.play) {
            if (isatty(STDERR_FILENO)) std::fprintf(stderr, "playing %s ...\n", g.name);
            const auto start = std::chrono::steady_clock::now();
            row.seeds = playAll(g.play, opt);
            row.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        rows.push_back(row);
    }
    if (opt.json)
        printJson(rows, opt);
    else
        printText(rows, opt);
    return 0;
}
