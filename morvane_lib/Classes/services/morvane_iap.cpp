// The immediate purchase service and the price-text filter.
#include "morvane_iap.h"

#include "morvane_log.h"
#include "morvane_text.h"

namespace {

constexpr int kDebugCancel = 20;

int g_debugOutcome = 5;

}  // namespace

bool zq_is_have_iap() {
    return true;
}

bool zq_is_show_iap_info() {
    return false;
}

void zq_disable_iap() {}

int zq_iap_purchase(std::string productId, ZqIAPDelegate* delegate) {
    if (!delegate) return 1;
    if (g_debugOutcome == kDebugCancel) {
        delegate->iapcb_purchaseCancel(productId);
        delegate->iapcb_purchaseFailed();
    } else {
        delegate->iapcb_purchase(productId);
        delegate->iapcb_purchaseOK();
    }
    return 1;
}

void zq_iap_debug_purchase(int outcome) {
    g_debugOutcome = outcome;
}

int zq_iap_getinfo(const std::set<std::string>& productIds, ZqIAPDelegate* delegate) {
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
        c = c == 65509 ? 165 : L' ';
        replaced = true;
    }
    return replaced ? zq_wchar_to_utf8(wide) : price;
}
