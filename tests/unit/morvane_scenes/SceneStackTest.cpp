// The scene stack over the Director: what the records say after pushes, replaces and pops,
// what the Director shows (which slide, how long, which seam), and the refusals.
#include <gtest/gtest.h>

#include "ZqTransitionSlideInB.h"
#include "ZqTransitionSlideInL.h"
#include "ZqTransitionSlideInR.h"
#include "ZqTransitionSlideInT.h"
#include "morvane_text.h"
#include "support/PageFixture.h"

namespace scenes_test {
namespace {

// Each test changes pages through the library's free functions, lets the Director act with
// driver.step() or settle(), then checks two views of the result. One is the library's own
// records, read through names() and __zq_scene_stack(); the other is the Director's running scene
// and scene count. The two can differ, because some refusals leave the records as they were while
// the screen still changes. A single step leaves a slide running so that it can be inspected, and
// settle() carries it through to the page itself. The looping tests clear the records before each
// case, since these outlast it.
const std::string kStackMainShop = "●● 现有场景栈：PageMain > PageShop ●●";

class SceneStackTest : public SceneStackFixture {};

// A page is recorded without a push only while the stack is empty. Later pages reach the records
// through a push or replace, so building PageShop leaves PageMain alone in them.
TEST_F(SceneStackTest, FactoryRecordsTheFirstPageOnly) {
    driver.run(PageMain::__scene1());
    PageShop::__scene1();  // built but not shown: the root stays
    EXPECT_EQ(names(), std::vector<std::string>{"PageMain"});
    EXPECT_EQ(zq_gbk_to_utf8(zq_get_scene_stack_string()), "●● 现有场景栈：PageMain ●●");
}

TEST_F(SceneStackTest, StackStringNamesBottomFirst) {
    driver.run(PageMain::__scene1());
    zq_push_scene_from_normal(PageShop::__scene1());
    driver.step();
    // The library's texts are GBK.
    EXPECT_EQ(zq_get_scene_stack_string(), zq_utf8_to_gbk(kStackMainShop));
}

// PageMain takes the first of 12 places and P2 to P12 fill the other 11. P13 therefore gets no
// record, yet the Director still pushes it: 12 records stand against 13 Director scenes.
TEST_F(SceneStackTest, ThirteenthPushIsRefusedButStillShown) {
    static const char* const kNames[] = {"P2", "P3", "P4",  "P5",  "P6",  "P7",
                                         "P8", "P9", "P10", "P11", "P12", "P13"};
    driver.run(PageMain::__scene1());
    for (const char* name : kNames) {
        // The records take the name passed here, so bare scenes with no layer are enough to fill
        // the stack.
        auto* scene = new ZqScene(name, nullptr, nullptr);
        scene->init();
        scene->autorelease();
        zq_push_scene_from_normal(scene);
        // Each push gets its own frame, so the scene is running before the next one is pushed.
        driver.step();
    }
    EXPECT_EQ(names().size(), 12u);
    EXPECT_EQ(names().back(), "P12");
    EXPECT_EQ(lastMessage(), "场景已达12个，不能再压入了。");
    EXPECT_EQ(director()->getSceneCount(), 13u);
    EXPECT_EQ(runningName(), "P13");
}

// PageMain lies below the top in PageMain > PageShop, so neither a push nor a replace may bring in
// a second one. Both messages end with the unchanged stack.
TEST_F(SceneStackTest, NamesBelowTheTopAreRefused) {
    struct Case {
        const char* what;
        void (*change)(ZqScene*);
        std::string message;
    };
    const Case cases[] = {
        {"push", &zq_push_scene_from_normal,
         "不能压入PageMain, 前面栈中已有此场景。\r\n" + kStackMainShop},
        {"replace", &zq_replace_scene_from_normal,
         "不能替换为PageMain, 前面栈中已有此场景。\r\n" + kStackMainShop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clear before building PageMain: with old records present the new root would not be
        // recorded, and the expected names would be wrong.
        __zq_scene_stack_clear();
        engine::MessageBox::clearShown();
        driver.run(PageMain::__scene1());
        zq_push_scene_from_normal(PageShop::__scene1());
        driver.step();

        c.change(PageMain::__scene1());
        driver.step();
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(names(), (std::vector<std::string>{"PageMain", "PageShop"}));
        // The screen change itself still happens.
        EXPECT_EQ(runningName(), "PageMain");
    }
}

// The duplicate check looks only beneath the top. In PageMain > PageShop the name PageShop is the
// top itself, so a second PageShop is accepted and the records hold the name twice.
TEST_F(SceneStackTest, PushingTheTopNameAgainIsAccepted) {
    driver.run(PageMain::__scene1());
    zq_push_scene_from_normal(PageShop::__scene1());
    driver.step();
    zq_push_scene_from_normal(PageShop::__scene1());
    driver.step();
    EXPECT_EQ(names(), (std::vector<std::string>{"PageMain", "PageShop", "PageShop"}));
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

// While a slide runs, the Director's running scene is the transition and not a ZqScene, which is
// what the push objects to.
TEST_F(SceneStackTest, ChangingPageDuringASlideIsRefused) {
    driver.run(PageMain::__scene1());
    zq_replace_scene_from_left(PageShop::__scene1(), 0.5f, 8.f);
    driver.step(3);  // the slide runs
    zq_push_scene_from_normal(PageBuy::__scene1());
    ASSERT_FALSE(engine::MessageBox::shown().empty());
    EXPECT_EQ(engine::MessageBox::shown().back().title, "致命错误");
    EXPECT_EQ(lastMessage(), "当前场景不是ZqScene*类型，请检查是否是在换屏过程中用定时器换屏");
    // The replace had already swapped PageMain's record for PageShop before the slide ended, and
    // the refused push added nothing.
    EXPECT_EQ(names(), (std::vector<std::string>{"PageShop"}));
}

TEST_F(SceneStackTest, PopPlaysTheMirrorOfTheSlideAboveTheTarget) {
    // PageShop came in from the right (0.4 s, seam 6), PageBuy from the bottom (0.3 s, seam 10).
    driver.run(PageMain::__scene1());
    ZqScene* main = running();
    zq_push_scene_from_right(PageShop::__scene1(), 0.4f, 6.f);
    settle();
    zq_push_scene_from_bottom(PageBuy::__scene1(), 0.3f, 10.f);
    settle();
    ASSERT_EQ(director()->getSceneCount(), 3u);

    // A null replacement means that the target itself comes back. The slide is taken from the
    // record just above the target, here PageShop and not the top page PageBuy: in from the right
    // becomes SlideInL, with 0.4 s kept and seam 6 giving a half edge of 3.
    zq_pop_to_and_replace_from_normal("PageMain", nullptr);
    driver.step();
    auto* slide = dynamic_cast<ZqTransitionSlideInL*>(director()->getRunningScene());
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(slide->getDuration(), 0.4f);
    EXPECT_FLOAT_EQ(slide->getHalfEdge(), 3.f);
    // The same object returns, so a plain pop does not rebuild the page.
    EXPECT_EQ(slide->getInScene(), main);
    // One Director pop for PageShop; PageBuy's entry was replaced by the slide.
    EXPECT_EQ(director()->getSceneCount(), 2u);
    EXPECT_EQ(names(), std::vector<std::string>{"PageMain"});

    settle();
    EXPECT_EQ(running(), main);
}

// A popped page goes back to the side it came from, so the page beneath has to enter from the
// opposite side: pushed from the left, revealed by SlideInR.
TEST_F(SceneStackTest, RevealTransitionMirrorsEachSlide) {
    struct Case {
        void (*push)(ZqScene*, float, float);
        bool (*isReveal)(engine::Scene*);
    };
    const Case cases[] = {
        {&zq_push_scene_from_left,
         [](engine::Scene* s) { return dynamic_cast<ZqTransitionSlideInR*>(s) != nullptr; }},
        {&zq_push_scene_from_right,
         [](engine::Scene* s) { return dynamic_cast<ZqTransitionSlideInL*>(s) != nullptr; }},
        {&zq_push_scene_from_top,
         [](engine::Scene* s) { return dynamic_cast<ZqTransitionSlideInB*>(s) != nullptr; }},
        {&zq_push_scene_from_bottom,
         [](engine::Scene* s) { return dynamic_cast<ZqTransitionSlideInT*>(s) != nullptr; }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        __zq_scene_stack_clear();
        driver.run(PageMain::__scene1());
        cases[i].push(PageShop::__scene1(), 0.5f, 8.f);
        settle();
        __zq_pop_scene(nullptr, 0);
        // One step only: the transition is the running scene now, and after settle() it would be
        // gone.
        driver.step();
        EXPECT_TRUE(cases[i].isReveal(director()->getRunningScene()));
        settle();
        EXPECT_EQ(runningName(), "PageMain");
    }
}

// A replace without a slide changes the name in the top record but keeps its type, duration and
// edge. Popping PageBuy thus mirrors the slide that once brought in PageShop.
TEST_F(SceneStackTest, NormalReplaceKeepsTheSlideOfTheTopRecord) {
    driver.run(PageMain::__scene1());
    zq_push_scene_from_right(PageShop::__scene1(), 0.4f, 6.f);
    settle();
    zq_replace_scene_from_normal(PageBuy::__scene1());
    driver.step();
    // This refers into the stack itself, so it is read before the pop below removes the record.
    const PUSH_INFO& top = __zq_scene_stack().back();
    EXPECT_EQ(top.name, "PageBuy");
    EXPECT_EQ(top.type, SLIDE_RIGHT);
    EXPECT_FLOAT_EQ(top.duration, 0.4f);
    EXPECT_FLOAT_EQ(top.edge, 6.f);

    __zq_pop_scene(nullptr, 0);
    driver.step();
    auto* slide = dynamic_cast<ZqTransitionSlideInL*>(director()->getRunningScene());
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(slide->getDuration(), 0.4f);

    // A sliding replace takes the new slide data.
    settle();
    zq_push_scene_from_right(PageShop::__scene1(), 0.4f, 6.f);
    settle();
    zq_replace_scene_from_top(PageBuy::__scene1(), 0.2f, 2.f);
    settle();
    EXPECT_EQ(__zq_scene_stack().back().type, SLIDE_TOP);
    EXPECT_FLOAT_EQ(__zq_scene_stack().back().duration, 0.2f);
}

TEST_F(SceneStackTest, PopToANameNotBelowTheTopFails) {
    // PageShop is on the stack but is the top, and PageNone is not there at all. Both count as not
    // below the top, so the records and the running scene stay as they are.
    for (const char* target : {"PageShop", "PageNone"}) {
        SCOPED_TRACE(target);
        __zq_scene_stack_clear();
        engine::MessageBox::clearShown();
        driver.run(PageMain::__scene1());
        zq_push_scene_from_normal(PageShop::__scene1());
        driver.step();
        ZqScene* shop = running();

        zq_pop_to_and_replace_from_normal(target, nullptr);
        driver.step();
        EXPECT_EQ(lastMessage(), std::string("zq_pop_to()失败，不存在供弹至的场景") + target +
                                     "\r\n" + kStackMainShop);
        EXPECT_EQ(names(), (std::vector<std::string>{"PageMain", "PageShop"}));
        EXPECT_EQ(running(), shop);
    }
}

// With only the root recorded, the two plain pops do nothing and show no message. The recreating
// variant does report a failure, because its target PageMain is the top and not below it.
TEST_F(SceneStackTest, PopWrappersOnTooSmallStacks) {
    driver.run(PageMain::__scene1());
    ZqScene* main = running();
    __zq_pop_scene(nullptr, 0);
    __zq_pop_scene_to_root(nullptr, 0);
    driver.step();
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    EXPECT_EQ(running(), main);

    __zq_pop_scene_to_root_and_recreate("here.cpp", 12);
    EXPECT_EQ(lastMessage(),
              "zq_pop_to()失败，不存在供弹至的场景PageMain\r\n●● 现有场景栈：PageMain ●●");
    // The caller's file and line are stored even though the pop failed.
    EXPECT_STREQ(g_last_scene_created_file, "here.cpp");
    EXPECT_EQ(g_last_scene_created_fileline, 12);
}

TEST_F(SceneStackTest, PopCanRecreateTheTarget) {
    driver.run(PageMain::__scene1());
    ZqScene* main = running();
    zq_push_scene_from_normal(PageShop::__scene1());
    driver.step();
    zq_push_scene_from_normal(PageBuy::__scene1());
    driver.step();

    __zq_pop_scene_to_root_and_recreate(nullptr, 0);
    driver.step();
    ASSERT_NE(running(), nullptr);
    // After a recreating pop the old pointer serves only for comparison and is not dereferenced.
    EXPECT_NE(running(), main);
    EXPECT_EQ(runningName(), "PageMain");
    EXPECT_EQ(names(), std::vector<std::string>{"PageMain"});

    // The same through the scene's own flag.
    zq_push_scene_from_normal(PageShop::__scene1());
    driver.step();
    ZqScene* shop = running();
    ASSERT_NE(shop, nullptr);
    zq_push_scene_from_normal(PageBuy::__scene1());
    driver.step();
    // Set while PageShop still waits under PageBuy; the plain pop then builds a new PageShop
    // instead of showing the old one.
    shop->needReCreateWhenPop(true);
    __zq_pop_scene(nullptr, 0);
    driver.step();
    EXPECT_NE(running(), shop);
    EXPECT_EQ(runningName(), "PageShop");
}

// With a replacement given, the slide comes from the call and not from a mirrored record: SlideInL
// for 0.3 s, where mirroring PageShop's push from the top would give SlideInB. PageHelp takes over
// PageMain's record, which now stores SLIDE_LEFT.
TEST_F(SceneStackTest, PopToAndReplaceEntersFromTheNamedSide) {
    driver.run(PageMain::__scene1());
    zq_push_scene_from_top(PageShop::__scene1(), 0.5f, 8.f);
    settle();
    ZqScene* help = PageHelp::__scene1();
    zq_pop_to_and_replace_from_left("PageMain", help, 0.3f, 4.f);
    driver.step();
    auto* slide = dynamic_cast<ZqTransitionSlideInL*>(director()->getRunningScene());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->getInScene(), help);
    EXPECT_FLOAT_EQ(slide->getDuration(), 0.3f);
    ASSERT_EQ(names(), std::vector<std::string>{"PageHelp"});
    EXPECT_EQ(__zq_scene_stack().back().type, SLIDE_LEFT);
    settle();
    EXPECT_EQ(running(), help);
}

// After popping to PageShop, PageMain would still lie beneath the replacement of the same name.
// The message lists the stack as it was before the pop, so PageBuy still appears in it.
TEST_F(SceneStackTest, PopToAndReplaceRefusesANameBelow) {
    driver.run(PageMain::__scene1());
    zq_push_scene_from_normal(PageShop::__scene1());
    driver.step();
    zq_push_scene_from_normal(PageBuy::__scene1());
    driver.step();
    zq_pop_to_and_replace_from_normal("PageShop", PageMain::__scene1());
    EXPECT_EQ(lastMessage(),
              "不能pop到PageShop后再替换成全新场景PageMain\r\n"
              "●● 现有场景栈：PageMain > PageShop > PageBuy ●●");
    // The records were popped down to the target before the check.
    EXPECT_EQ(names(), (std::vector<std::string>{"PageMain", "PageShop"}));
}

TEST_F(SceneStackTest, FindsTheLayersOfNamedScenes) {
    driver.run(PageMain::__scene1());
    ZqScene* main = running();
    ASSERT_NE(main, nullptr);
    zq_push_scene_from_normal(PageShop::__scene1());
    driver.step();
    EXPECT_EQ(__zq_find_scene_in_statck("PageMain"), main->getSceneLayer());
    EXPECT_EQ(__zq_find_scene_in_statck("PageShop"), runningLayer());
    EXPECT_EQ(__zq_find_scene_in_statck("PageNone"), nullptr);
    // Finding a layer includes the top page, but popping needs a target strictly below it, so
    // PageShop is found above and refused here.
    EXPECT_TRUE(__zq_can_pop_to("PageMain"));
    EXPECT_FALSE(__zq_can_pop_to("PageShop"));
}

TEST_F(SceneStackTest, BackKeyOpensTheRegisteredTarget) {
    driver.run(PageHelp::__scene1());
    ZqScene* help = running();
    ASSERT_NE(help, nullptr);
    // The null name makes this a global registration, valid whichever page is being left. zq_clone
    // builds the target when the back key is used.
    zq_reg_back_to_scene(help->getSceneLayer(), &PageMain::zq_clone, SLIDE_LEFT, nullptr);

    zq_try_pop_scene(help->getSceneLayer());
    driver.step();
    auto* slide = dynamic_cast<ZqTransitionSlideInL*>(director()->getRunningScene());
    ASSERT_NE(slide, nullptr);
    // The registration carries a direction but no timing, so the slide runs with 0.5 s and a seam
    // of 8, hence a half edge of 4.
    EXPECT_FLOAT_EQ(slide->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(slide->getHalfEdge(), 4.f);
    // Pressed again while the slide runs: nothing.
    zq_try_pop_scene(help->getSceneLayer());
    settle();
    EXPECT_EQ(runningName(), "PageMain");
    EXPECT_EQ(names(), std::vector<std::string>{"PageMain"});
}

TEST_F(SceneStackTest, BackTargetFollowsThePageLeft) {
    driver.run(PageShow::__scene1());
    // Built while PageShow runs: only the registration for PageShow counts, and a named
    // registration is never overwritten, not even by a global one.
    ZqScene* buy = PageBuy::__scene1();
    engine::Layer* layer = buy->getSceneLayer();
    zq_reg_back_to_scene(layer, &PageMain::zq_clone, SLIDE_NORMAL, "PageMain");
    // The running page is PageShow, so a registration naming PageMain is ignored.
    EXPECT_FALSE(buy->isNeedBackToNewSceneWhenBackKey());
    zq_reg_back_to_scene(layer, &PageShow::zq_clone, SLIDE_RIGHT, "PageShow");
    zq_reg_back_to_scene(layer, &PageMain::zq_clone, SLIDE_NORMAL, "");
    EXPECT_EQ(buy->getBackSceneCloneSelector(), &PageShow::zq_clone);
    EXPECT_EQ(buy->getBackSceneCloneArray(), SLIDE_RIGHT);
    EXPECT_FALSE(buy->isGlobalBackTo());

    // A global registration can be replaced.
    ZqScene* shop = PageShop::__scene1();
    zq_reg_back_to_scene(shop->getSceneLayer(), &PageMain::zq_clone, SLIDE_NORMAL, nullptr);
    EXPECT_TRUE(shop->isGlobalBackTo());
    // PageShow is the page being left, so this named registration applies and replaces the global
    // one, clearing the global flag.
    zq_reg_back_to_scene(shop->getSceneLayer(), &PageShow::zq_clone, SLIDE_TOP, "PageShow");
    EXPECT_EQ(shop->getBackSceneCloneSelector(), &PageShow::zq_clone);
    EXPECT_FALSE(shop->isGlobalBackTo());
}

TEST_F(SceneStackTest, BackKeyPopsWhenTheStackIsDeeper) {
    driver.run(PageMain::__scene1());
    ZqScene* main = running();
    zq_push_scene_from_normal(PageShop::__scene1());
    driver.step();
    // A non-null marker, so the null check at the end proves that the back key's pop overwrote it.
    g_last_scene_created_file = "x.cpp";
    zq_try_pop_scene(runningLayer());
    driver.step();
    EXPECT_EQ(running(), main);
    EXPECT_EQ(g_last_scene_created_file, nullptr);
}

}  // namespace
}  // namespace scenes_test
