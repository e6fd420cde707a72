// The immediate purchase service and the price filter.
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/MessageBox.h"
#include "morvane_iap.h"

namespace {

// Records the call-backs in order.
struct Recorder : ZqIAPDelegate {
    std::vector<std::string> calls;
    void iapcb_purchase(std::string id) override { calls.push_back("purchase " + id); }
    void iapcb_purchaseCancel(std::string id) override { calls.push_back("cancel " + id); }
    void iapcb_purchaseOK() override { calls.push_back("ok"); }
    void iapcb_purchaseFailed() override { calls.push_back("failed"); }
    void iapcb_product_info(std::string id, std::string title, std::string price,
                            const std::set<std::string>& ids) override {
        // The size of the id set goes into the text, so each line also shows that the whole set
        // was passed along.
        calls.push_back("info " + id + " " + title + " " + price + " " +
                        std::to_string(ids.size()));
    }
    void iapcb_product_infoOK() override { calls.push_back("infoOK"); }
};

TEST(Iap, PurchaseOutcomesFollowTheDebugSwitch) {
    EXPECT_TRUE(zq_is_have_iap());
    EXPECT_FALSE(zq_is_show_iap_info());
    struct Case {
        int outcome;
        std::vector<std::string> calls;
    };
    // 20 is the outcome that cancels, and a cancel is followed by "failed". 5 and 10 both give a
    // purchase followed by "ok".
    const Case cases[] = {
        {5, {"purchase 5318_02", "ok"}},
        {20, {"cancel 5318_02", "failed"}},
        {10, {"purchase 5318_02", "ok"}},
    };
    for (const Case& c : cases) {
        zq_iap_debug_purchase(c.outcome);
        Recorder r;
        // The immediate service makes its call-backs before it returns, so a local Recorder is
        // enough and its list is complete on the next line.
        EXPECT_EQ(zq_iap_purchase("5318_02", &r), 1);
        EXPECT_EQ(r.calls, c.calls) << c.outcome;
    }
    // The switch outlives this case, so it goes back to 5 for whatever runs next.
    zq_iap_debug_purchase(5);
}

TEST(Iap, ProductInfoComesInAscendingOrder) {
    Recorder r;
    // The ids are given out of order; the std::set sorts them, and infoOK follows the last one.
    EXPECT_EQ(zq_iap_getinfo({"b", "c", "a"}, &r), 1);
    const std::vector<std::string> expected = {"info a item 1 FREE 3", "info b item 1 FREE 3",
                                               "info c item 1 FREE 3", "infoOK"};
    EXPECT_EQ(r.calls, expected);
}

TEST(Iap, EmptyProductSetIsRefused) {
    // The record of shown boxes is shared, so it is emptied before the whole list is compared.
    engine::MessageBox::clearShown();
    Recorder r;
    EXPECT_EQ(zq_iap_getinfo({}, &r), 0);
    EXPECT_TRUE(r.calls.empty());
    const std::vector<engine::MessageBox::Message> expected = {{"error", "must size()!=0"}};
    EXPECT_EQ(engine::MessageBox::shown(), expected);
}

TEST(Iap, PriceTextsKeepOnlyWhatTheFontsShow) {
    struct Case {
        std::string in, out;
    };
    // The literals are split because a hex escape swallows the hex digits after it: "\xA5"
    // directly followed by 600 would be one escape. Full-width yen becomes the ordinary sign, and
    // the Chinese character becomes a space.
    const Case cases[] = {
        {"$4.99", "$4.99"},
        {"\xEF\xBF\xA5"
         "600",
         "\xC2\xA5"
         "600"},  // full-width yen
        {"\xC2\xA3"
         "1 \xE2\x82\xAC"
         "2 \xD1\x80",
         "\xC2\xA3"
         "1 \xE2\x82\xAC"
         "2 \xD1\x80"},
        {"1,99\xC2\xA0\xE2\x82\xAC", "1,99 \xE2\x82\xAC"},  // no-break space
        {"\xE4\xB8\xAD"
         "5",
         " 5"},
    };
    for (const Case& c : cases) EXPECT_EQ(zq_limit_iapinfo_price_char(c.in), c.out) << c.in;
}

}  // namespace
