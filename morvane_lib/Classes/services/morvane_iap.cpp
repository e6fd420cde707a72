// The immediate and the delayed purchase services and the price-text filter.
#include "morvane_iap.h"

#include <map>
#include <vector>

#include "ZqHookClass.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/services/MessageBox.h"
#include "morvane_log.h"
#include "morvane_text.h"

namespace {

// Answers purchase and product requests through the delegate's call-backs, without contacting a
// shop. zq_iap_purchase takes one of two routes, chosen by g_delayed: answerNow inside the call,
// or delayedPurchase, which asks the player, puts an entry in g_owed and lets a timer run
// deliverOwed. Both routes read g_debugOutcome at the moment they answer, so a change made while
// an answer is owed still affects it. The price filter at the end shares no state with the rest.
constexpr int kDebugCancel = 20;

int g_debugOutcome = 5;
bool g_delayed = false;

void answerNow(const std::string& productId, ZqIAPDelegate* delegate, bool delivered) {
    if (delivered) {
        delegate->iapcb_purchase(productId);
        delegate->iapcb_purchaseOK();
    } else {
        delegate->iapcb_purchaseCancel(productId);
        delegate->iapcb_purchaseFailed();
    }
}

// -- The delayed store -------------------------------------------------------------------------

// An answer the delayed store owes. The store, not the scheduler, holds the delegate: a timer
// that held the last reference to a page would free it from inside the scheduler's own lists.
struct OwedAnswer {
    int serial;
    std::string productId;
    ZqIAPDelegate* delegate;
    engine::RefPtr<engine::Ref> keep;
};

std::vector<OwedAnswer> g_owed;
std::map<std::string, std::string, std::less<>> g_listings;  // product id -> "TITLE (PRICE)"
int g_serial = 0;
bool g_shutdownHooked = false;

// The scheduler's target for the answers; it lives for the process, so that no page change
// cancels a timer.
class StoreTimers : public engine::Ref {};
engine::Ref* storeTimers() {
    static engine::Ref* timers = new StoreTimers();
    return timers;
}

void dropOwedAnswers(void*) {
    // With the flag cleared, the next confirmed purchase registers this function again.
    g_shutdownHooked = false;
    // Moved out first: a page freed here must not find the list half cleared.
    std::vector<OwedAnswer> dropped = std::move(g_owed);
    g_owed.clear();
}

// A serial that is no longer listed is ignored, which covers a timer firing after dropOwedAnswers
// has emptied the list.
void deliverOwed(int serial) {
    for (auto it = g_owed.begin(); it != g_owed.end(); ++it) {
        if (it->serial != serial) continue;
        // The entry leaves the list before the delegate hears anything, since a call-back that
        // changes g_owed would invalidate the iterator. The local copy's keep holds the page until
        // both call-backs have returned.
        OwedAnswer answer = std::move(*it);
        g_owed.erase(it);
        answerNow(answer.productId, answer.delegate, g_debugOutcome != kDebugCancel);
        return;
    }
}

void delayedPurchase(const std::string& productId, ZqIAPDelegate* delegate) {
    engine::RefPtr<engine::Ref> keep(dynamic_cast<engine::Ref*>(delegate));
    const auto listing = g_listings.find(productId);
    const std::string question = listing != g_listings.end()
                                     ? "Buy " + listing->second + "?"
                                     : "Confirm the purchase of " + productId + "?";
    engine::MessageBox::ask("Store", question, "Buy", "Cancel",
                            [productId, delegate, keep](bool yes) {
                                if (!yes) {
                                    answerNow(productId, delegate, false);
                                    return;
                                }
                                const int serial = ++g_serial;
                                g_owed.push_back({serial, productId, delegate, keep});
                                if (!g_shutdownHooked) {
                                    g_shutdownHooked = true;
                                    zq_atexit(&dropOwedAnswers, nullptr);
                                }
                                engine::Director::getInstance()->getScheduler().schedule(
                                    storeTimers(), "answer " + std::to_string(serial),
                                    [serial](float) { deliverOwed(serial); }, 0, 0,
                                    ZQ_IAP_DELAYED_ANSWER_SECONDS, false);
                            });
}

}  // namespace

bool zq_is_have_iap() {
    return true;
}

bool zq_is_show_iap_info() {
    return false;
}

void zq_disable_iap() {}

int zq_iap_purchase(std::string productId, ZqIAPDelegate* delegate) {
    // A null delegate also returns 1, so the result does not tell whether anything was asked or
    // delivered.
    if (!delegate) return 1;
    if (g_delayed) {
        delayedPurchase(productId, delegate);
    } else {
        answerNow(productId, delegate, g_debugOutcome != kDebugCancel);
    }
    return 1;
}

void zq_iap_set_product_listing(const std::string& productId, const std::string& title,
                                const std::string& price) {
    g_listings[productId] = title + " (" + price + ")";
}

void zq_iap_debug_purchase(int outcome) {
    g_debugOutcome = outcome;
}

void zq_iap_use_delayed_store(bool delayed) {
    g_delayed = delayed;
}

bool zq_iap_is_delayed_store() {
    return g_delayed;
}

int zq_iap_getinfo(const std::set<std::string>& productIds, ZqIAPDelegate* delegate) {
    // This test comes before the null test: an empty set shows the message and returns 0 even
    // without a delegate.
    if (productIds.empty()) {
        zq_msg_utf8("error", "must size()!=0");
        return 0;
    }
    if (!delegate) return 1;
    for (const std::string& id : productIds)
        delegate->iapcb_product_info(id, "item 1", "FREE", productIds);
    delegate->iapcb_product_infoOK();
    return 1;
}

std::string zq_limit_iapinfo_price_char(std::string price) {
    std::wstring wide = zq_utf8_to_wchar(price);
    bool replaced = false;
    for (wchar_t& c : wide) {
        const bool showable =
            (c >= 32 && c <= 126) || c == 163 || c == 165 || c == 1088 || c == 8364;
        if (showable) continue;
        // For example, a no-break space (160) between digits becomes a plain space, and 65509
        // becomes 165. Each character is replaced by exactly one, so the text keeps its length in
        // characters.
        c = c == 65509 ? 165 : L' ';
        replaced = true;
    }
    return replaced ? zq_wchar_to_utf8(wide) : price;
}
