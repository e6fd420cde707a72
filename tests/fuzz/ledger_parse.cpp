// The coin ledger's reader on arbitrary bytes, as a whole file and as a tail: it must never
// crash, every entry it accepts must write back to a line that reads as the same entry, and a
// text without a final newline must be reported as cut off.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "CoinLedger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool fromStart : {true, false}) {
        const LedgerText text = readLedgerText(bytes, fromStart);
        for (const LedgerEntry& e : text.entries) {
            LedgerEntry back;
            if (!parseLedgerEntry(formatLedgerEntry(e), back) || !(back == e)) std::abort();
        }
        if (fromStart && !bytes.empty() && bytes.back() != '\n' && !text.cutOff) std::abort();
    }
    ledgerReport(readLedgerText(bytes).entries, 5);
    return 0;
}
