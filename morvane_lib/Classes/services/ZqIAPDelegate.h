// ZqIAPDelegate: the call-backs of the purchase service (morvane_iap.h).
//
// Every call-back has an empty body, so an implementer overrides only what it needs. The
// service may call back before the call that started the request returns (the built-in
// service always does), so an implementer must be ready before it starts a request. All
// call-backs arrive on the main thread.
#pragma once

#include <set>
#include <string>

class ZqIAPDelegate {
public:
    virtual ~ZqIAPDelegate();

    // The product was delivered.
    virtual void iapcb_purchase(std::string productId);
    // The player cancelled.
    virtual void iapcb_purchaseCancel(std::string productId);
    // The purchase ended with success (after iapcb_purchase).
    virtual void iapcb_purchaseOK();
    // The purchase ended without success (after iapcb_purchaseCancel, or on error).
    virtual void iapcb_purchaseFailed();
    // Information on one product of the set that was asked for.
    virtual void iapcb_product_info(std::string productId, std::string title, std::string price,
                                    const std::set<std::string>& productIds);
    // The store does not know this identifier.
    virtual void iapcb_product_infoInvalidID(std::string productId);
    // All product information was delivered.
    virtual void iapcb_product_infoOK();
    // The product information request failed.
    virtual void iapcb_product_infoFailed();
};
