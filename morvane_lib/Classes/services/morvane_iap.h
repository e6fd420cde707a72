// The purchase service of the library.
//
// This service answers every request at once, on the caller's thread, inside the call that
// started it: purchases succeed unless the debug outcome says the player cancels, and every
// product is reported as "item 1" priced "FREE". The game relies only on the call-backs of
// ZqIAPDelegate, so a store that answers later with real prices fits the same interface.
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

// Reports iapcb_product_info for each identifier in ascending order, then
// iapcb_product_infoOK, and returns 1. An empty set shows an error message and returns 0.
int zq_iap_getinfo(const std::set<std::string>& productIds, ZqIAPDelegate* delegate);

// Makes a UTF-8 store price showable by the bitmap fonts: characters other than printable
// ASCII, £, ¥, р and € become spaces, the full-width yen sign becomes ¥. A price with nothing
// to replace comes back unchanged.
std::string zq_limit_iapinfo_price_char(std::string price);
