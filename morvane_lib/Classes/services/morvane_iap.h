// The purchase service of the library.
//
// This service answers every request at once, on the caller's thread, inside the call that
// started it: purchases succeed unless the debug outcome says the player cancels, and every
// product is reported as "item 1" priced "FREE". The game relies only on the call-backs of
// ZqIAPDelegate, so a store that answers later with real prices fits the same interface.
//
// The desktop also has a store that answers later (zq_iap_use_delayed_store): a purchase asks
// the player to confirm in a yes/no dialog, and the store answers on the main thread a moment
// after the answer, as a platform store does. A delegate that is an engine object (a page) is
// kept alive until it has heard the answer, so a player who leaves the page meanwhile is still
// answered; any other delegate must outlive the request. An answer still owed when the engine
// shuts down is dropped: nothing has been delivered, so nothing is lost. Product information
// is answered at once by both.
#pragma once

#include <set>
#include <string>

#include "ZqIAPDelegate.h"

bool zq_is_have_iap();       // true: there is a purchase service
bool zq_is_show_iap_info();  // false: store product information is not shown
void zq_disable_iap();       // no effect

// Outcome 20 reports iapcb_purchaseCancel then iapcb_purchaseFailed; any other value (10, and
// the initial 5) reports iapcb_purchase then iapcb_purchaseOK. Returns 1.
int zq_iap_purchase(std::string productId, ZqIAPDelegate* delegate);
void zq_iap_debug_purchase(int outcome);

// Selects the store that answers zq_iap_purchase from now on: the delayed one (true) or the
// immediate one (false, the initial choice).
void zq_iap_use_delayed_store(bool delayed);
bool zq_iap_is_delayed_store();
// What the store shows of a product: its title and its price, as the page offers them. The
// delayed store's confirmation names them ("Buy 1,500 coins ($4.99)?"); a product without a
// listing is named by its identifier.
void zq_iap_set_product_listing(const std::string& productId, const std::string& title,
                                const std::string& price);
// Seconds between the player's confirmation and the delayed store's answer.
inline constexpr float ZQ_IAP_DELAYED_ANSWER_SECONDS = 1.0f;

// Reports iapcb_product_info for each identifier in ascending order, then
// iapcb_product_infoOK, and returns 1. An empty set shows an error message and returns 0.
int zq_iap_getinfo(const std::set<std::string>& productIds, ZqIAPDelegate* delegate);

// Makes a UTF-8 store price showable by the bitmap fonts: characters other than printable
// ASCII, £, ¥, р and € become spaces, the full-width yen sign becomes ¥. A price with nothing
// to replace comes back unchanged.
std::string zq_limit_iapinfo_price_char(std::string price);
