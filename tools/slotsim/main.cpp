// slotsim: the return to player, hit rate, odds and progress of one slot machine state,
// computed with the slot page's own rules.
//
//   slotsim --exact                 every one of the 2^31 seeds of a spin
//   slotsim --exact --all-lines     the same for every line count 1..20, in one pass (also
//                                   with --spins N: the sample's figures, without intervals
//                                   in the text table)
//   slotsim --spins N               N seeds drawn at random, with 95% confidence intervals
//   slotsim --bench                 spins per second against the bare generator, and scaling
//
// The machine: --city C (1), --lines N (20), --bet B (1), --item K (0; 1..4 force wilds,
// 5..10 boost points and the jackpot's growth), --no-purchases (the win bonus is 150, not 50).
// --threads T (all cores), --sample-seed S, --walks W (level-3 walks, 2000), --json.
// --path rules|lanes: the game's rules a spin at a time, or eight spins in AVX2 lanes (the
// default where the processor has AVX2); both give the same figures.
// Progress goes to stderr when it is a terminal.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Jackpot.h"
#include "PayLines.h"
#include "SlotDraw.h"
#include "SlotSim.h"
#include "SlotSpin.h"

using slotsim::Machine;
using slotsim::Tally;
using Clock = std::chrono::steady_clock;

namespace {

// The choices of one run, filled in by parse and only read afterwards: main hands them to the
// runners, summarise and the printers by const reference. A spins value of 0 doubles as "no
// sampling asked for", which works because --spins accepts nothing below 1.
struct Options {
    Machine machine;
    bool exact = false;
    bool allLines = false;
    slotsim::Path path = slotsim::fastestPath();
    uint64_t spins = 0;
    bool bench = false;
    bool json = false;
    // hardware_concurrency may return 0 when the count is unknown. The floor of 1 matters because
    // the thread count is later a divisor in the speed figures.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    uint64_t sampleSeed = 20140305;
    int walks = 2000;
};

// Ends the process with status 2, so callers need no fallback after it: the value lambda in parse
// goes straight on to read the next argument.
[[noreturn]] void usage(const char* problem) {
    std::fprintf(
        stderr,
        "slotsim: %s\n"
        "usage: slotsim (--exact | --spins N | --bench) [--all-lines] [--city C] [--lines N] "
        "[--bet B] [--item K] [--no-purchases] [--threads T] [--path rules|lanes] "
        "[--sample-seed S] "
        "[--walks W] [--json]\n",
        problem);
    std::exit(2);
}

// Reads a decimal whole number in the inclusive range lo to hi, or ends the process with status 2.
// The range check is what lets parse cast the result to int without losing anything.
long long number(const char* text, long long lo, long long hi, const char* what) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // end == text catches text with no digits, and a character left at end catches trailing text:
    // "12x" stops at the x and is refused, not read as 12.
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) {
        std::fprintf(stderr, "slotsim: %s must be a whole number from %lld to %lld\n", what, lo,
                     hi);
        std::exit(2);
    }
    return v;
}

// Reads the arguments from left to right, so a repeated option keeps its last value. Whether the
// options go together is checked only after the loop, which lets them come in any order.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference and moves it onto the value, so the loop's own increment then
        // steps past it. The next argument is taken whatever it looks like: "--bet --json" fails
        // in number, because "--json" is not a number.
        auto value = [&](const char* what) {
            if (i + 1 >= argc) usage((std::string(what) + " needs a value").c_str());
            return argv[++i];
        };
        if (a == "--exact")
            o.exact = true;
        else if (a == "--all-lines")
            o.allLines = true;
        else if (a == "--path") {
            const std::string p = value("--path");
            if (p == "rules")
                o.path = slotsim::Path::Rules;
            else if (p == "lanes" && slotsim::fastestPath() == slotsim::Path::Lanes)
                o.path = slotsim::Path::Lanes;
            else
                usage(("no path " + p + " on this machine (rules, or lanes with AVX2)").c_str());
        } else if (a == "--spins")
            o.spins = static_cast<uint64_t>(number(value("--spins"), 1, 1LL << 40, "--spins"));
        else if (a == "--bench")
            o.bench = true;
        else if (a == "--json")
            o.json = true;
        else if (a == "--no-purchases")
            o.machine.havePurchases = false;
        else if (a == "--city")
            o.machine.city = static_cast<int>(number(value("--city"), 1, 35, "--city"));
        else if (a == "--lines")
            o.machine.lines = static_cast<int>(number(value("--lines"), 1, 20, "--lines"));
        else if (a == "--bet")
            o.machine.bet = static_cast<int>(number(value("--bet"), 1, 1000000, "--bet"));
        else if (a == "--item")
            o.machine.item = static_cast<int>(number(value("--item"), 0, 10, "--item"));
        else if (a == "--threads")
            o.threads = static_cast<int>(number(value("--threads"), 1, 1024, "--threads"));
        else if (a == "--sample-seed")
            o.sampleSeed = static_cast<uint64_t>(
                number(value("--sample-seed"), 0, INT64_MAX, "--sample-seed"));
        else if (a == "--walks")
            o.walks = static_cast<int>(number(value("--walks"), 0, 10000000, "--walks"));
        else
            usage(("unknown option " + a).c_str());
    }
    // The three conditions add up as 0 or 1, so the sum is the number of modes chosen. "--exact
    // --spins 100" gives 2 and is refused, and so is a command line with no mode, which gives 0.
    if (o.exact + (o.spins > 0) + o.bench != 1) usage("choose one of --exact, --spins N, --bench");
    if (o.allLines && o.bench) usage("--all-lines goes with --exact or --spins N");
    return o;
}

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Runs `count` on worker threads while this one shows progress on a terminal.
template <class Count>
auto runWithProgress(const Options& o, double& elapsed, Count count) {
    // Shared between the threads: count gets it by reference to report its progress, and the
    // progress thread only reads it for display.
    std::atomic<uint64_t> done{0};
    // Used for the percentage alone; the amount of work is set by the argument passed to count
    // below.
    const uint64_t total = o.exact ? (uint64_t{1} << 31) : o.spins;
    const bool tty = isatty(STDERR_FILENO) != 0;
    std::atomic<bool> finished{false};
    const auto start = Clock::now();
    // The thread is started even without a terminal and then returns at once, so the join below
    // needs no condition.
    std::thread progress([&] {
        if (!tty) return;
        while (!finished.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const double part = static_cast<double>(done.load()) / static_cast<double>(total);
            const double t = seconds(start);
            // The time left assumes a steady pace: a quarter done after 10 s gives 10 / 0.25 - 10
            // = 30 s. Until the first progress is reported the division is skipped and 0 is shown.
            std::fprintf(stderr, "\r%5.1f%%  %.0f s, about %.0f s left   ", 100 * part, t,
                         part > 0 ? t / part - t : 0.0);
        }
        // Overwrites the progress line with blanks and returns to its start, so the results do not
        // mix with what is left of it.
        std::fprintf(stderr, "\r%60s\r", "");
    });
    // Zero samples is how the exact mode is requested from the simulator.
    auto counts = count(o.exact ? 0 : o.spins, done);
    // Taken before the join, because the progress thread may sleep up to 250 ms more, and that
    // wait would lower the reported speed.
    elapsed = seconds(start);
    // Must be set before the join: the progress loop ends only on this flag, not on reaching 100%.
    finished = true;
    progress.join();
    return counts;
}

// A 95% interval for a proportion (Wilson).
struct Interval {
    double lo, hi;
};
// Needs n above 0. Unlike the plain p +- error, the interval keeps a width when there are no hits:
// 0 of 1000 gives 0 to about 0.0038, so a jackpot that was not seen is not reported as impossible.
Interval wilson(uint64_t hits, uint64_t n) {
    const double z = 1.959963984540054, p = static_cast<double>(hits) / static_cast<double>(n);
    const double nn = static_cast<double>(n), d = 1 + z * z / nn;
    const double centre = (p + z * z / (2 * nn)) / d;
    const double half = z * std::sqrt(p * (1 - p) / nn + z * z / (4 * nn * nn)) / d;
    // The clamps keep the ends within 0 and 1 when rounding carries them slightly past.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// The results of one line count as plain fractions, which the printers multiply by 100 where they
// show percentages. Returns are per coin staked and rates per spin; poolWhenWon alone is in coins.
struct Report {
    double lineRtp, bonusRtp, jackpotRtp, hitRate, jackpotRate, rewardRate, poolWhenWon;
    // Half-widths of the 95% intervals (sampling only).
    double rtpError = 0, lineError = 0;
    // These stay zero after an exact run, so the printers check o.exact before showing them.
    Interval hit{0, 0}, jackpot{0, 0}, reward{0, 0}, jackpotRtpRange{0, 0};
    struct Bucket {
        const char* name;
        double share;
    };
    std::vector<Bucket> sizes;
};

// Turns the raw counts into a Report. The tally must hold at least one spin, and o.machine must
// have the line count the tally was made with, since the stake that divides the returns comes from
// it.
Report summarise(const Options& o, const Tally& t) {
    const Machine& m = o.machine;
    const double n = static_cast<double>(t.spins), stake = static_cast<double>(m.stake());
    // The win bonus is taken as one constant amount for any spin with a line win, so a single call
    // serves for all the hits.
    const double bonus = static_cast<double>(slot::winBonus(1, m.havePurchases));
    Report r{};
    // Coins won over coins staked. With bet 1 and a stake of 20, ten spins whose multipliers add
    // up to 150 return 150 / 200 = 0.75; two line hits among them at a bonus of 50 add 100 / 200 =
    // 0.5.
    r.lineRtp = static_cast<double>(t.multiplierSum()) * m.bet / (n * stake);
    r.bonusRtp = static_cast<double>(t.lineHits()) * bonus / (n * stake);
    r.jackpotRate = static_cast<double>(t.jackpots) / n;
    // The average pool at a win depends on how often the jackpot falls, so the rate has to be
    // worked out first.
    r.poolWhenWon = slotsim::jackpotWhenWon(m, r.jackpotRate);
    r.jackpotRtp = r.jackpotRate * r.poolWhenWon / stake;
    r.rewardRate = static_cast<double>(t.rewards) / n;
    r.hitRate = static_cast<double>(t.paying) / n;
    // Coins credited per spin in stakes, line wins and bonus (the jackpot apart).
    const double edges[] = {0, 1, 2, 5, 10, 50, 100, INFINITY};
    const char* names[] = {"below 1x", "1x-2x", "2x-5x", "5x-10x", "10x-50x", "50x-100x", "100x+"};
    double shares[7] = {};
    // Starts at 1 because a spin without a line win gets no bonus and has its own "no line win"
    // entry below.
    for (int mult = 1; mult <= slotsim::MAX_MULTIPLIER; ++mult) {
        const uint64_t count = t.byMultiplier[static_cast<size_t>(mult)];
        if (count == 0) continue;
        // Spins with the same multiplier win the same coins, so a whole count goes into one
        // bucket. Multiplier 10 at bet 1 with bonus 50 and stake 20 gives (10 + 50) / 20 = 3,
        // which is "2x-5x".
        const double x = (static_cast<double>(mult) * m.bet + bonus) / stake;
        for (int b = 0; b < 7; ++b)
            if (x >= edges[b] && x < edges[b + 1]) shares[b] += static_cast<double>(count) / n;
    }
    // Taken from lineHits, whereas the hit rate comes from the separate paying counter, so this
    // share must not be derived from the hit rate.
    r.sizes.push_back({"no line win", 1.0 - static_cast<double>(t.lineHits()) / n});
    for (int b = 0; b < 7; ++b) r.sizes.push_back({names[b], shares[b]});
    // An exact run covers all the seeds and has no sampling error, so its intervals are left at
    // zero.
    if (!o.exact) {
        // Line wins and bonus per spin: the bonus is a constant on every line hit, so its
        // cross term with the multiplier is known from the sums.
        const double mean = r.lineRtp + r.bonusRtp;
        const double b = m.bet / stake, c = bonus / stake;
        // The mean square of a spin's return, which needs no second pass over the spins. With b =
        // 0.05, c = 2.5 and multiplier 10 a spin returns 0.5 + 2.5 = 3 stakes, and the three terms
        // give 0.25 + 2.5 + 6.25 = 9, its square.
        const double second =
            (b * b * t.multiplierSquares() + 2 * b * c * static_cast<double>(t.multiplierSum()) +
             c * c * static_cast<double>(t.lineHits())) /
            n;
        // The variance is the mean square less the squared mean. When nearly all spins return the
        // same, rounding can make it slightly negative, and the square root would then be NaN
        // without the floor at 0.
        r.rtpError = 1.959963984540054 * std::sqrt(std::max(0.0, second - mean * mean) / n);
        const double lineMean = r.lineRtp;
        r.lineError =
            1.959963984540054 *
            std::sqrt(std::max(0.0, b * b * t.multiplierSquares() / n - lineMean * lineMean) / n);
        r.hit = wilson(t.paying, t.spins);
        r.jackpot = wilson(t.jackpots, t.spins);
        r.reward = wilson(t.rewards, t.spins);
        // The pool is worked out again for the rate at each end, because a different jackpot rate
        // also means a different average pool; scaling the middle figure would miss that. The ends
        // follow the rate's low and high and are not sorted by return.
        auto jackpotRtpAt = [&](double p) { return p * slotsim::jackpotWhenWon(m, p) / stake; };
        r.jackpotRtpRange = {jackpotRtpAt(r.jackpot.lo), jackpotRtpAt(r.jackpot.hi)};
    }
    return r;
}

// Takes a probability per spin: 0.004 gives "1 in 250.0". Zero is handled first, since its
// reciprocal is infinite.
std::string odds(double p) {
    if (p <= 0) return "never";
    char text[64];
    std::snprintf(text, sizeof text, "1 in %.1f", 1.0 / p);
    return text;
}

void printText(const Options& o, const Tally& t, const Report& r, const slotsim::LevelWalk& w,
               double elapsed) {
    const Machine& m = o.machine;
    std::printf("city %d, %d lines, bet %d, item %d, %s; %s over %llu seeds\n", m.city, m.lines,
                m.bet, m.item,
                m.havePurchases ? "purchases (bonus 50)" : "no purchases (bonus 150)",
                o.exact ? "exact" : "sampled", static_cast<unsigned long long>(t.spins));
    const double total = r.lineRtp + r.bonusRtp + r.jackpotRtp;
    if (o.exact) {
        std::printf(
            "return to player  %.4f%%  (line wins %.4f%%, win bonus %.4f%%, jackpot %.4f%%)\n",
            100 * total, 100 * r.lineRtp, 100 * r.bonusRtp, 100 * r.jackpotRtp);
        std::printf("hit rate          %.4f%%\n", 100 * r.hitRate);
        std::printf("jackpot           %s spins\n", odds(r.jackpotRate).c_str());
        std::printf("reward            %s spins\n", odds(r.rewardRate).c_str());
    } else {
        // The +- on the total covers line wins and bonus only. The jackpot's uncertainty is shown
        // as its own range and is not part of that figure.
        std::printf(
            "return to player  %.3f%% +- %.3f  (line wins %.3f%% +- %.3f, win bonus %.3f%%, "
            "jackpot %.3f%% .. %.3f%%)\n",
            100 * total, 100 * r.rtpError, 100 * r.lineRtp, 100 * r.lineError, 100 * r.bonusRtp,
            100 * r.jackpotRtpRange.lo, 100 * r.jackpotRtpRange.hi);
        std::printf("hit rate          %.3f%%  [%.3f, %.3f]\n", 100 * r.hitRate, 100 * r.hit.lo,
                    100 * r.hit.hi);
        // The high end of the rate is printed first because odds turns the order round: rates from
        // 0.002 to 0.004 read "1 in 250.0 .. 1 in 500.0".
        std::printf("jackpot           %s spins  [%s .. %s]\n", odds(r.jackpotRate).c_str(),
                    odds(r.jackpot.hi).c_str(), odds(r.jackpot.lo).c_str());
        std::printf("reward            %s spins  [%s .. %s]\n", odds(r.rewardRate).c_str(),
                    odds(r.reward.hi).c_str(), odds(r.reward.lo).c_str());
    }
    std::printf("pool when won     %.1f coins on average\n", r.poolWhenWon);
    std::printf("win sizes (line wins and bonus, in stakes):\n");
    for (const auto& b : r.sizes) std::printf("  %-12s %9.5f%%\n", b.name, 100 * b.share);
    // Starting from an empty pool makes the pool after one spin equal to that spin's growth.
    std::printf("per spin          %lld city points, pool +%.3f\n",
                static_cast<long long>(slot::spinPoints(m.stake(), m.pointsBoost())),
                static_cast<double>(slot::jackpotAfterSpin(0.0f, m.stake(), m.pointsBoost())));
    if (o.walks > 0)
        std::printf("to complete city  %.2f spins on average (%d .. %d, %d walks)\n", w.mean,
                    w.fewest, w.most, o.walks);
    // Speed is spins over wall time over threads: 80 million spins in 2 s on 8 threads give 5.00 M
    // per thread.
    std::printf("time              %.1f s on %d threads, %.2f M spins/s per thread\n", elapsed,
                o.threads, static_cast<double>(t.spins) / elapsed / o.threads / 1e6);
}

// The figures of one line count, as JSON members: the returns, the rates, the counts, the
// intervals of a sample and the win sizes.
void printJsonFigures(const Options& o, const Tally& t, const Report& r) {
    // The members are written without enclosing braces and without a comma at either end, so
    // printJson and printAllLines can both set them inside their own objects. A caller that adds
    // more members has to write the comma first.
    std::printf("\"rtp\":%.10g,\"rtp_lines\":%.10g,\"rtp_bonus\":%.10g,\"rtp_jackpot\":%.10g,",
                r.lineRtp + r.bonusRtp + r.jackpotRtp, r.lineRtp, r.bonusRtp, r.jackpotRtp);
    std::printf(
        "\"hit_rate\":%.10g,\"jackpot_rate\":%.10g,\"reward_rate\":%.10g,"
        "\"pool_when_won\":%.10g,",
        r.hitRate, r.jackpotRate, r.rewardRate, r.poolWhenWon);
    std::printf(
        "\"jackpots\":%llu,\"rewards\":%llu,\"line_hits\":%llu,\"paying\":%llu,",
        static_cast<unsigned long long>(t.jackpots), static_cast<unsigned long long>(t.rewards),
        static_cast<unsigned long long>(t.lineHits()), static_cast<unsigned long long>(t.paying));
    // In ci95 a single number is a half-width around the figure, while a pair holds the two ends
    // of an interval.
    if (!o.exact)
        std::printf(
            "\"ci95\":{\"rtp\":%.10g,\"rtp_lines\":%.10g,\"hit_rate\":[%.10g,%.10g],"
            "\"jackpot_rate\":[%.10g,%.10g],\"reward_rate\":[%.10g,%.10g],"
            "\"rtp_jackpot\":[%.10g,%.10g]},",
            r.rtpError, r.lineError, r.hit.lo, r.hit.hi, r.jackpot.lo, r.jackpot.hi, r.reward.lo,
            r.reward.hi, r.jackpotRtpRange.lo, r.jackpotRtpRange.hi);
    std::printf("\"win_sizes\":{");
    // The bucket names go out unescaped, so a new name must not contain a quote or a backslash.
    for (size_t i = 0; i < r.sizes.size(); ++i)
        std::printf("%s\"%s\":%.10g", i ? "," : "", r.sizes[i].name, r.sizes[i].share);
    std::printf("}");
}

void printJson(const Options& o, const Tally& t, const Report& r, const slotsim::LevelWalk& w,
               double elapsed) {
    const Machine& m = o.machine;
    std::printf("{\"city\":%d,\"lines\":%d,\"bet\":%d,\"item\":%d,\"purchases\":%s,\"exact\":%s,",
                m.city, m.lines, m.bet, m.item, m.havePurchases ? "true" : "false",
                o.exact ? "true" : "false");
    std::printf("\"spins\":%llu,", static_cast<unsigned long long>(t.spins));
    printJsonFigures(o, t, r);
    std::printf(",\"points_per_spin\":%lld,\"pool_per_spin\":%.10g,",
                static_cast<long long>(slot::spinPoints(m.stake(), m.pointsBoost())),
                static_cast<double>(slot::jackpotAfterSpin(0.0f, m.stake(), m.pointsBoost())));
    // Written even when no walks were asked for, unlike the text report; a reader should look at
    // "walks" before using the mean.
    std::printf("\"spins_to_complete\":{\"mean\":%.10g,\"fewest\":%d,\"most\":%d,\"walks\":%d},",
                w.mean, w.fewest, w.most, o.walks);
    std::printf("\"seconds\":%.3f,\"threads\":%d}\n", elapsed, o.threads);
}

// The machine at every line count, one row each (--all-lines).
void printAllLines(const Options& o, const std::vector<Tally>& tallies, double elapsed) {
    const Machine& m = o.machine;
    // Copies the options with another line count, because summarise derives the stake from the
    // machine. Summarising with o itself would divide all the rows by one and the same stake.
    auto at = [&](int lines) {
        Options one = o;
        one.machine.lines = lines;
        return one;
    };
    if (o.json) {
        std::printf("{\"city\":%d,\"bet\":%d,\"item\":%d,\"purchases\":%s,\"exact\":%s,", m.city,
                    m.bet, m.item, m.havePurchases ? "true" : "false", o.exact ? "true" : "false");
        // The tallies are indexed by line count, so the first one used is 1 and the vector needs
        // LINE_COUNT + 1 entries. All the counts come from the same pass over the seeds, so any
        // row's spins would serve here.
        std::printf("\"spins\":%llu,\"by_lines\":[",
                    static_cast<unsigned long long>(tallies[1].spins));
        for (int n = 1; n <= slot::LINE_COUNT; ++n) {
            const Options one = at(n);
            std::printf("%s{\"lines\":%d,", n > 1 ? "," : "", n);
            printJsonFigures(one, tallies[static_cast<size_t>(n)],
                             summarise(one, tallies[static_cast<size_t>(n)]));
            std::printf("}");
        }
        std::printf("],\"seconds\":%.3f,\"threads\":%d}\n", elapsed, o.threads);
        return;
    }
    std::printf("city %d, bet %d, item %d, %s; %s over %llu seeds, every line count\n", m.city,
                m.bet, m.item,
                m.havePurchases ? "purchases (bonus 50)" : "no purchases (bonus 150)",
                o.exact ? "exact" : "sampled", static_cast<unsigned long long>(tallies[1].spins));
    std::printf(
        "lines  return to player  line wins  win bonus   jackpot  hit rate  jackpot       "
        "reward        pool when won\n");
    for (int n = 1; n <= slot::LINE_COUNT; ++n) {
        const Report r = summarise(at(n), tallies[static_cast<size_t>(n)]);
        std::printf("%5d  %15.4f%%  %8.4f%%  %8.4f%%  %7.4f%%  %7.4f%%  %-12s  %-12s  %13.1f\n", n,
                    100 * (r.lineRtp + r.bonusRtp + r.jackpotRtp), 100 * r.lineRtp,
                    100 * r.bonusRtp, 100 * r.jackpotRtp, 100 * r.hitRate,
                    odds(r.jackpotRate).c_str(), odds(r.rewardRate).c_str(), r.poolWhenWon);
    }
    // The seeds are counted once and not once per line count, so this speed is that of the whole
    // pass.
    std::printf("time              %.1f s on %d threads, %.2f M spins/s per thread\n", elapsed,
                o.threads, static_cast<double>(tallies[1].spins) / elapsed / o.threads / 1e6);
}

// Gives the bare generator's sums a visible destination, without which the compiler could drop the
// loops being timed. Its value is not read.
std::atomic<uint32_t> benchSink{0};

// Processor time of the whole process, added up over its threads: four busy threads use about four
// seconds of it in one second of wall time.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall-clock and processor seconds of a measurement: on a machine shared with other work the
// wall clock counts the time the threads waited for a core, processor time does not.
struct Timed {
    double wall, processor;
};
// The work must join its threads before it returns, or their remaining time would be missing from
// both figures.
template <class Work>
Timed timed(Work work) {
    const auto start = Clock::now();
    const double processor = processorSeconds();
    work();
    return {seconds(start), processorSeconds() - processor};
}

// The bare generator on `threads` threads, each its own: `units` times the seeding and `steps`
// steps, summed so that none is optimised away. The positions are in registers, as the rules
// hold them: through the struct they would go to memory at every step and make the bare cost
// look higher than it is.
void bareGenerator(int threads, uint64_t units, int steps) {
    auto work = [=](int index) {
        ZqGenerator gen;
        uint32_t sink = 0;
        for (uint64_t u = 0; u < units; ++u) {
            // Interleaves the seeds so that the threads work on different ones: with 4 threads,
            // index 1 takes 1, 5, 9 and so on. The unsigned casts wrap modulo 2^32.
            gen.seed(static_cast<uint32_t>(u * static_cast<uint64_t>(threads)) +
                     static_cast<uint32_t>(index));
            int front = gen.front, rear = gen.rear;
            for (int i = 0; i < steps; ++i) sink += ZqGenerator::step(gen.state, front, rear);
        }
        // Relaxed order is enough because only the addition has to be atomic; no other data is
        // passed between the threads through it.
        benchSink.fetch_add(sink, std::memory_order_relaxed);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does share 0 itself, so exactly `threads` threads are
    // at work.
    for (int i = 1; i < threads; ++i) pool.emplace_back(work, i);
    work(0);
    for (std::thread& t : pool) t.join();
}

// Spins per second against the bare generator making the same seeding and the same number of
// steps, on one thread and then on more. The bare generator shares nothing between threads,
// so its speed-up is what the cores give (their clock, the host): where the spins scale less,
// the simulator is at fault.
void bench(const Options& o) {
    const Machine& m = o.machine;
    uint64_t stepSum = 0;
    constexpr int kCounted = 4096;
    // Averages the generator steps over seeds spread evenly through the 31-bit range: they lie
    // 524287 apart, and the last is 4095 * 524287 = 2146955265, just under 2^31.
    for (uint32_t s = 0; s < kCounted; ++s)
        stepSum += static_cast<uint64_t>(slotsim::generatorSteps(m, s * 524287u & 0x7fffffffu));
    const double steps = static_cast<double>(stepSum) / kCounted;
    // The bare loop can only make whole steps, so its work differs from the average spin's by up
    // to half a step.
    const int bareSteps = static_cast<int>(std::lround(steps));

    // This is the work per thread, not the total. The total grows with the thread count, so
    // perfect scaling shows as an unchanged wall time.
    constexpr uint64_t kSpins = uint64_t{1} << 24;
    std::atomic<uint64_t> done{0};
    auto spins = [&](int threads) {
        return timed([&] {
            slotsim::run(m, kSpins * static_cast<uint64_t>(threads), o.sampleSeed, threads, done,
                         o.path);
        });
    };
    auto bare = [&](int threads) {
        return timed([&] { bareGenerator(threads, kSpins, bareSteps); });
    };
    // The one-thread runs are the baseline for all the speed-ups and are reused for the first row
    // of the table, not measured again.
    const Timed spin1 = spins(1), bare1 = bare(1);
    const double spinRate = static_cast<double>(kSpins) / spin1.wall;
    const double bareRate = static_cast<double>(kSpins) / bare1.wall;

    std::printf("path                      %s\n", o.path == slotsim::Path::Lanes
                                                      ? "lanes (eight spins in AVX2)"
                                                      : "rules (one spin at a time)");
    std::printf("generator steps per spin  %.2f (strip build and outcome)\n", steps);
    // The ratio says how many times longer a spin takes than its generator work alone: 10 M
    // spins/s against 30 M for the bare generator is 3.000.
    std::printf(
        "one thread                %.3f M spins/s; bare generator %.3f M seed+%d steps/s; "
        "ratio %.3f (%.3f in processor time)\n",
        spinRate / 1e6, bareRate / 1e6, bareSteps, bareRate / spinRate,
        spin1.processor / bare1.processor);
    std::printf(
        "threads  M spins/s  per thread  speed-up  bare speed-up  per thread per processor s\n");
    double last = 0;
    std::vector<int> counts;
    // Doubles while below the requested count and then adds that count itself, so it comes last
    // and appears once: 12 threads give 1, 2, 4, 8, 12, and 8 give 1, 2, 4, 8.
    for (int t = 1; t < o.threads; t *= 2) counts.push_back(t);
    counts.push_back(o.threads);
    for (int t : counts) {
        const Timed s = t == 1 ? spin1 : spins(t), b = t == 1 ? bare1 : bare(t);
        const double total = static_cast<double>(kSpins) * t;
        last = total / s.wall;
        // With t times the work, the speed-up is t times the one-thread time over the new time: 2
        // s alone and 2.5 s on 4 threads make 2 * 4 / 2.5 = 3.2. The last column divides by
        // processor time, so waiting for a core does not lower it.
        std::printf("%7d  %9.2f  %10.3f  %8.2f  %13.2f  %10.3f M spins\n", t, last / 1e6,
                    last / t / 1e6, spin1.wall * t / s.wall, bare1.wall * t / b.wall,
                    total / s.processor / 1e6);
    }
    // Relies on the requested thread count being the last row, whose rate is still in `last`.
    std::printf("2^31 seeds at %d threads: about %.1f s\n", o.threads, 2147483648.0 / last);
}

}  // namespace

int main(int argc, char** argv) {
    // parse ends the process on bad input, so from here on exactly one mode is set and the numbers
    // are within their ranges.
    const Options o = parse(argc, argv);
    if (o.bench) {
        bench(o);
        return 0;
    }
    double elapsed = 0;
    if (o.allLines) {
        const std::vector<Tally> tallies =
            runWithProgress(o, elapsed, [&](uint64_t samples, std::atomic<uint64_t>& done) {
                return slotsim::runAllLines(o.machine, samples, o.sampleSeed, o.threads, done,
                                            o.path);
            });
        printAllLines(o, tallies, elapsed);
        return 0;
    }
    const Tally tally =
        runWithProgress(o, elapsed, [&](uint64_t samples, std::atomic<uint64_t>& done) {
            return slotsim::run(o.machine, samples, o.sampleSeed, o.threads, done, o.path);
        });
    const Report report = summarise(o, tally);
    // Runs after the timed part, so the walks do not count in the reported time or speed. They
    // reuse the sample seed, and the exact mode runs them too.
    const slotsim::LevelWalk walk = slotsim::spinsToComplete(o.machine, o.walks, o.sampleSeed);
    if (o.json)
        printJson(o, tally, report, walk, elapsed);
    else
        printText(o, tally, report, walk, elapsed);
    return 0;
}
