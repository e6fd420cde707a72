// The coin ledger's line format, its reading and its totals.
#include "CoinLedger.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

// Entries become lines of text here, and lines become entries again, each rejected one with its
// reason. readLedgerText cuts a text at '\n' and hands each line to parseLedgerEntry, which splits
// it at spaces and checks the fields; the entries collected feed ledgerTotals and ledgerReport.
// The functions share only this table, whose order must match CoinReason because a reason's value
// is its index here. The names are stored in ledger files: after a rename, older lines fail as
// "unknown reason".
constexpr const char* kReasonNames[kCoinReasonCount] = {
    "spin",      "line-win", "win-bonus", "jackpot",   "free-coins",
    "mini-game", "shop",     "coin-pack", "reconcile",
};

// The number must fill the whole text: from_chars stops at the first character it cannot use, so
// "12x" leaves end short and is refused. Empty text and values too large for T come back as an
// error in ec.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    if (!text.empty() && text[0] == '+') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Seconds as "2023-11-14 22:13:20"; the same on every machine, whatever its time zone.
std::string utcTime(int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // The "?" stays when gmtime_r fails, as for a time near the int64 limits, whose year does not
    // fit tm's int.
    char text[32] = "?";
    if (gmtime_r(&t, &tm)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// Refuses the space and '\n' that separate fields and lines, along with other control bytes. The
// unsigned cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and being
// refused.
bool isWord(std::string_view page) {
    if (page.empty()) return false;
    for (const char c : page) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    }
    return true;
}

// The start of a damaged line, quoted for a report: a file may hold any bytes, and a terminal
// must not take them for its own commands.
std::string excerpt(std::string_view line) {
    std::string out = "\"";
    for (const char c : line.substr(0, 60)) {
        const auto u = static_cast<unsigned char>(c);
        // Quotes and backslashes are escaped too, so that a closing quote or a "\x1b" in the
        // report cannot be mistaken for the line's own bytes.
        if (u < 0x20 || u == 0x7f || c == '"' || c == '\\') {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", u);
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

const char* coinReasonName(CoinReason reason) {
    // A negative value turns into a huge size_t, so the one comparison covers both ends of the
    // table.
    const auto i = static_cast<size_t>(reason);
    return i < kCoinReasonCount ? kReasonNames[i] : "?";
}

std::optional<CoinReason> coinReasonNamed(std::string_view name) {
    for (int i = 0; i < kCoinReasonCount; ++i) {
        if (name == kReasonNames[i]) return static_cast<CoinReason>(i);
    }
    return std::nullopt;
}

std::string formatLedgerEntry(const LedgerEntry& e) {
    // The "-" keeps the line at five fields and is itself a word, so the line parses; the entry
    // read back then has "-" as its page.
    const std::string page = isWord(e.page) ? e.page : "-";
    return std::to_string(e.time) + " " + coinReasonName(e.reason) + " " + page + " " +
           std::to_string(e.amount) + " " + std::to_string(e.balance);
}

// Writes to out only after every check has passed, so a refused line leaves it unchanged. Each
// line is judged alone: its balance is not compared with the entry before.
bool parseLedgerEntry(std::string_view line, LedgerEntry& out, std::string* error) {
    const auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    std::string_view fields[5];
    size_t n = 0;
    size_t pos = 0;
    // With <=, a line ending in a space yields an empty last field instead of losing it. A doubled
    // space also gives an empty field: "5 spin  -30 970" has five, the third empty, and fails with
    // "no page".
    while (pos <= line.size()) {
        const size_t space = line.find(' ', pos);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        // Tested before the store, which would otherwise run past fields[4].
        if (n == 5) return fail("more than five fields");
        fields[n++] = line.substr(pos, end - pos);
        if (space == std::string_view::npos) break;
        pos = space + 1;
    }
    if (n != 5) return fail("fewer than five fields");
    LedgerEntry e;
    if (!parseNumber(fields[0], e.time)) return fail("the time is not a number");
    const std::optional<CoinReason> reason = coinReasonNamed(fields[1]);
    if (!reason) return fail("unknown reason");
    e.reason = *reason;
    if (!isWord(fields[2])) return fail("no page");
    e.page = fields[2];
    // The balance is the record's int and a change the difference of two of them: lines past
    // that are not the game's, and the totals of any number of real ones stay in range.
    constexpr int64_t kMaxCoins = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMaxChange = int64_t{1} << 32;
    if (!parseNumber(fields[3], e.amount) || e.amount == 0 || e.amount < -kMaxChange ||
        e.amount > kMaxChange)
        return fail("the amount is not a number other than 0 that a balance can change by");
    if (!parseNumber(fields[4], e.balance) || e.balance < 0 || e.balance > kMaxCoins)
        return fail("the balance is not a number of 0 or more that the record can hold");
    out = std::move(e);
    return true;
}

LedgerText readLedgerText(std::string_view text, bool fromStart) {
    LedgerText out;
    size_t pos = 0;
    int lineNo = 0;
    if (!fromStart) {
        // A tail starts wherever the read began: up to the first '\n' may be part of a line.
        const size_t eol = text.find('\n');
        // Without any '\n' the whole tail is dropped, leaving no entries and cutOff false.
        pos = eol == std::string_view::npos ? text.size() : eol + 1;
    }
    const auto problem = [&](const std::string& why) {
        out.problems.push_back(fromStart ? "line " + std::to_string(lineNo) + ": " + why : why);
    };
    while (pos < text.size()) {
        ++lineNo;
        const size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) {
            // The last write was cut off: its digits may be a prefix of the real ones.
            out.cutOff = true;
            problem("cut off (" + excerpt(text.substr(pos)) + "), skipped");
            break;
        }
        const std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // A wrong first line is reported but still parsed as an entry, so a file that lost its
        // header keeps its first entry.
        if (fromStart && lineNo == 1) {
            if (line != kLedgerHeader) {
                problem("not a ledger header (" + excerpt(line) + "); reading on");
            } else {
                continue;
            }
        }
        // Blank lines are skipped without a problem, though they still count in lineNo.
        if (line.empty()) continue;
        LedgerEntry e;
        std::string why;
        if (parseLedgerEntry(line, e, &why)) {
            out.entries.push_back(std::move(e));
        } else {
            problem(why + " (" + excerpt(line) + "), skipped");
        }
    }
    return out;
}

// The reason is used as an index unchecked, so it must be one of the enumerators, as
// parseLedgerEntry ensures.
LedgerTotals ledgerTotals(const std::vector<LedgerEntry>& entries) {
    LedgerTotals totals{};
    for (const LedgerEntry& e : entries) {
        ReasonTotal& t = totals[static_cast<size_t>(e.reason)];
        ++t.count;
        t.sum += e.amount;
    }
    return totals;
}

std::string ledgerReport(const std::vector<LedgerEntry>& entries, size_t last) {
    std::string out;
    char line[160];
    // Of 50 entries, last = 20 starts at index 30; last = 100 starts at 0, where a plain
    // subtraction would wrap round.
    const size_t first = entries.size() > last ? entries.size() - last : 0;
    std::snprintf(line, sizeof line, "last %zu of %zu entries:\n", entries.size() - first,
                  entries.size());
    out += line;
    std::snprintf(line, sizeof line, "%-19s  %-10s  %-12s  %12s  %12s\n", "time (UTC)", "reason",
                  "page", "amount", "balance");
    out += line;
    for (size_t i = first; i < entries.size(); ++i) {
        const LedgerEntry& e = entries[i];
        std::snprintf(line, sizeof line, "%-19s  %-10s  %-12s  %+12lld  %12lld\n",
                      utcTime(e.time).c_str(), coinReasonName(e.reason), e.page.c_str(),
                      static_cast<long long>(e.amount), static_cast<long long>(e.balance));
        out += line;
    }
    out += "totals by reason:\n";
    // Totals cover all the entries, not just the ones listed above.
    const LedgerTotals totals = ledgerTotals(entries);
    int64_t net = 0;
    for (int i = 0; i < kCoinReasonCount; ++i) {
        const ReasonTotal& t = totals[static_cast<size_t>(i)];
        net += t.sum;
        // Tests the count, not the sum: changes of +50 and -50 add up to 0 but still occurred.
        if (t.count == 0) continue;
        std::snprintf(line, sizeof line, "  %-10s  %8lld entries  %+14lld\n", kReasonNames[i],
                      static_cast<long long>(t.count), static_cast<long long>(t.sum));
        out += line;
    }
    std::snprintf(line, sizeof line, "  %-10s  %8zu entries  %+14lld\n", "all", entries.size(),
                  static_cast<long long>(net));
    out += line;
    // back() on an empty vector is undefined, so an empty ledger prints no balance.
    if (!entries.empty()) {
        std::snprintf(line, sizeof line, "balance %lld\n",
                      static_cast<long long>(entries.back().balance));
        out += line;
    }
    return out;
}
