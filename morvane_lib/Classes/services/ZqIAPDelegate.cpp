// The empty default call-backs of the purchase service.
#include "ZqIAPDelegate.h"

// Being virtual, it lets an implementer be deleted through a ZqIAPDelegate pointer. Defining it
// outside the header gives the class one source file where common ABIs place its virtual table.
ZqIAPDelegate::~ZqIAPDelegate() = default;

void ZqIAPDelegate::iapcb_purchase(std::string) {}
void ZqIAPDelegate::iapcb_purchaseCancel(std::string) {}
void ZqIAPDelegate::iapcb_purchaseOK() {}
void ZqIAPDelegate::iapcb_purchaseFailed() {}
void ZqIAPDelegate::iapcb_product_info(std::string, std::string, std::string,
                                       const std::set<std::string>&) {}
void ZqIAPDelegate::iapcb_product_infoInvalidID(std::string) {}
void ZqIAPDelegate::iapcb_product_infoOK() {}
void ZqIAPDelegate::iapcb_product_infoFailed() {}
