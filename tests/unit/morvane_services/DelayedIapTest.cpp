// The delayed purchase service: the player's confirmation, the answer a moment later, a
// delegate kept alive until it has heard it, and an answer still owed at shutdown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/services/MessageBox.h"
#include "morvane_iap.h"
#include "support/HeadlessDriver.h"

namespace {

// A delegate that is an engine object, as a page is; it notes its call-backs and its end.
class RecordingPage : public engine::Ref, public ZqIAPDelegate {
public:
    explicit RecordingPage(std::vector<std::string>& calls) : calls_(calls) {}
    ~RecordingPage() override { calls_.push_back("freed"); }
    void iapcb_purchase(std::string id) override { calls_.push_back("purchase " + id); }
    void iapcb_purchaseCancel(std::string id) override { calls_.push_back("cancel " + id); }
    void iapcb_purchaseOK() override { calls_.push_back("ok"); }
    void iapcb_purchaseFailed() override { calls_.push_back("failed"); }

private:
    std::vector<std::string>& calls_;
};

class DelayedIap : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MessageBox::clearShown();
        zq_iap_use_delayed_store(true);
        driver = std::make_unique<testing_support::HeadlessDriver>();
        driver->run(engine::Scene::create());
    }
    void TearDown() override {
        engine::MessageBox::closePending();
        driver.reset();
        zq_iap_use_delayed_store(false);
        zq_iap_debug_purchase(5);
    }
    // Starts a purchase for a page that nothing else holds once the call has returned.
    void purchaseByAPageThatIsLeft(const char* id) {
        auto* page = new RecordingPage(calls);
        EXPECT_EQ(zq_iap_purchase(id, page), 1);
        page->release();
    }

    std::vector<std::string> calls;
    std::unique_ptr<testing_support::HeadlessDriver> driver;
};

TEST_F(DelayedIap, AnswersAMomentAfterTheConfirmation) {
    EXPECT_TRUE(zq_iap_is_delayed_store());
    purchaseByAPageThatIsLeft("5318_04");
    EXPECT_TRUE(calls.empty()) << "nothing inside the call";
    ASSERT_EQ(engine::MessageBox::pending().size(), 1u);
    EXPECT_NE(engine::MessageBox::pending()[0].text.find("5318_04"), std::string::npos);
    ASSERT_TRUE(engine::MessageBox::answerPending(true));
    driver->advance(ZQ_IAP_DELAYED_ANSWER_SECONDS - 0.1);
    EXPECT_TRUE(calls.empty());
    driver->advance(0.2);
    const std::vector<std::string> expected = {"purchase 5318_04", "ok", "freed"};
    EXPECT_EQ(calls, expected);
}

TEST_F(DelayedIap, ARefusalOrTheCancelSwitchIsACancel) {
    purchaseByAPageThatIsLeft("5318_01");
    ASSERT_TRUE(engine::MessageBox::answerPending(false));
    driver->step();
    zq_iap_debug_purchase(20);
    purchaseByAPageThatIsLeft("5318_02");
    ASSERT_TRUE(engine::MessageBox::answerPending(true));
    driver->advance(ZQ_IAP_DELAYED_ANSWER_SECONDS + 0.1);
    const std::vector<std::string> expected = {"cancel 5318_01", "failed", "freed",
                                               "cancel 5318_02", "failed", "freed"};
    EXPECT_EQ(calls, expected);
}

TEST_F(DelayedIap, AnAnswerOwedAtShutdownIsDroppedAndFreesItsDelegate) {
    purchaseByAPageThatIsLeft("5318_06");
    ASSERT_TRUE(engine::MessageBox::answerPending(true));
    driver->step();
    driver.reset();
    const std::vector<std::string> expected = {"freed"};
    EXPECT_EQ(calls, expected);
}

}  // namespace
