// The multi-state sprite: creation from a sheet and its placement, state animation timing
// and call-backs, the record table, misuse, copies and text sprites.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "MyZqSpriteLayerForNameBG.h"
#include "ZqSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "morvane_plist.h"
#include "support/LayoutFixture.h"

namespace layout_test {
namespace {

using engine::Vec2;

// Records the call-backs it gets, by name.
class Recorder : public engine::Ref {
public:
    // Hands the first reference to the autorelease pool, so the tests can write new Recorder() and
    // never release it.
    Recorder() { autorelease(); }
    void loop(engine::Ref*) { calls.push_back("loop"); }
    void frame(engine::Ref*) { calls.push_back("frame"); }
    std::vector<std::string> calls;
};

// The casts turn Recorder methods into the sprite's general selector type. Such a selector may
// only be called on a Recorder, so the tests pass it together with one as the target.
auto kLoop = static_cast<ZqSprite::Selector>(&Recorder::loop);
auto kFrame = static_cast<ZqSprite::Selector>(&Recorder::frame);

class SpriteTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        sheet_ = unique("page.plist");
        // A full-screen element trimmed to 40 x 60, 100 left of and 200 above the centre.
        writeSheet(sheet_,
                   {{name("p1-06.png"), {0, 0, 40, 60}, {-100, 200}, {1280, 768}},
                    {name("p1-01.png"), {40, 0, 20, 20}, {}, {20, 20}},
                    {name("f1.png"), {0, 0, 8, 8}, {}, {8, 8}},
                    {name("f2.png"), {8, 0, 8, 8}, {}, {8, 8}},
                    {name("f3.png"), {16, 0, 8, 8}, {}, {8, 8}}},
                   2, 64, 64);
        // Loads the sheet before each test, so that frame() below can look its pictures up by name
        // in the frame cache.
        zq_add_plist(sheet_.c_str(), -1, -1);
    }

    // The frame cache is a single shared instance. Names go through unique so that they stay apart
    // from frames other tests have put there.
    std::string name(const std::string& base) const { return unique(base); }
    engine::SpriteFrame* frame(const std::string& base) const {
        return engine::SpriteFrameCache::instance().spriteFrameByName(name(base));
    }

    std::string sheet_;
};

TEST_F(SpriteTest, SheetSpriteStandsAtItsDesignPosition) {
    std::string png1 = name("p1-06.png1");
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0, sheet_.c_str(), png1.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getStateName(), "a");
    EXPECT_TRUE(s->isFrameDisplayed(engine::SpriteFrameCache::instance().spriteFrameByName(png1)));
    EXPECT_EQ(s->getPosition(), zq_pos(zq_point_of(png1.c_str())));
    // The design centre is (640, 384), half of 1280 x 768. The frame's offset of (-100, 200) makes
    // that (540, 584).
    EXPECT_EQ(zq_point_of(png1.c_str()), Vec2(540, 584));

    // An ordinary frame stands at the design centre; a sprite already placed stays.
    ZqSprite* plain = ZqSprite::ddcreate(nullptr, 0, sheet_.c_str(), name("p1-01.png").c_str());
    EXPECT_EQ(plain->getPosition(), zq_design_mm());
    // Without a sheet the creator gives an empty sprite with no state. The position is set before
    // the first state is added, and adding the state must leave it alone.
    ZqSprite* placed = ZqSprite::ddcreate(nullptr, 0);
    placed->setPosition(5, 5);
    placed->__addState(nullptr, 0, sheet_.c_str(), "a", png1.c_str(), 0.5, nullptr, nullptr);
    EXPECT_EQ(placed->getPosition(), Vec2(5, 5));
}

TEST_F(SpriteTest, SheetIsFoundFromTheRegistryAndLoadedOnDemand) {
    std::string other = unique("other.plist");
    std::string k1 = name("o.png1");
    writeSheet(other, {{name("o.png"), {0, 0, 8, 8}, {10, 10}, {1280, 768}}});
    // The sheet is only registered here, not added. The creation below passes no sheet name, so
    // the sprite has to find the sheet by the frame's name and load it then.
    zq_reg_plist(other.c_str(), -1, -1);
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0, nullptr, k1.c_str());
    ASSERT_NE(s, nullptr);
    // The offset of (10, 10) from the design centre (640, 384) gives (650, 394).
    EXPECT_EQ(s->getPosition(), zq_pos(650, 394));
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

TEST_F(SpriteTest, MissingFrameIsReportedAndEndsTheProgram) {
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0, sheet_.c_str(), "nowhere.png1");
    // The creator still returns a sprite, so a caller can go on without a null check until the
    // program ends. The empty state name shows that no state was added.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getStateName(), "");
    EXPECT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_TRUE(ended());
}

TEST_F(SpriteTest, CreatorsRefuseTheReservedPairAndTheBareOverloads) {
    // The frame exists in the loaded sheet, so a null result below comes from the arguments and
    // not from a missing picture.
    std::string f = name("f1.png");
    const char* x = "x";
    // Only the pair (nullptr, 0) is accepted. Each call in this block changes one of the two
    // values, for the empty, the sheet and the text creator in turn.
    EXPECT_EQ(ZqSprite::ddcreate(x, 0), nullptr);
    EXPECT_EQ(ZqSprite::ddcreate(nullptr, 1), nullptr);
    EXPECT_EQ(ZqSprite::ddcreate(x, 0, sheet_.c_str(), f.c_str()), nullptr);
    EXPECT_EQ(ZqSprite::ddcreate(nullptr, 7, sheet_.c_str(), f.c_str()), nullptr);
    EXPECT_EQ(ZqSprite::ddcreate(x, 0, "t", "Arial", 20, {}), nullptr);
    EXPECT_EQ(ZqSprite::ddcreate(nullptr, 2, "t", "Arial", 20, {}), nullptr);
    // The overloads without the pair return null whatever else they are given, so a sprite comes
    // from the longer forms of ddcreate.
    EXPECT_EQ(ZqSprite::create(), nullptr);
    EXPECT_EQ(ZqSprite::create(sheet_.c_str(), f.c_str()), nullptr);
    EXPECT_EQ(ZqSprite::create("t", "Arial", 20, {}), nullptr);
    EXPECT_EQ(ZqSprite::ddcreate(), nullptr);
    EXPECT_EQ(ZqSprite::ddcreate(sheet_.c_str(), f.c_str()), nullptr);
    EXPECT_EQ(ZqSprite::ddcreate("t", "Arial", 20, {}), nullptr);
}

TEST_F(SpriteTest, StateAdvancesByItsDelaysAndLoopsWithTheLoopCallBack) {
    Recorder* r = new Recorder();
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0);
    s->__addState2(nullptr, 0, nullptr, "run", frame("f1.png"), 0.1, r, kFrame);
    s->__addState2(nullptr, 0, nullptr, "run", frame("f2.png"), 0.2, r, kFrame);
    s->__addState2(nullptr, 0, nullptr, "run", frame("f3.png"), 0.3, r, kFrame);
    s->setStateCallBack("run", r, kLoop);
    EXPECT_EQ(s->getStateFrameCount(), 3);
    // The state's end time is the sum of its delays: 0.1 + 0.2 + 0.3 = 0.6.
    EXPECT_FLOAT_EQ(s->getStateInfo().endTime, 0.6f);

    struct Step {
        float dt;
        int frame;
        std::vector<std::string> calls;
    };
    // The time adds up from step to step and so do the expected calls. A frame changes only once
    // the time is past its end, not when it is equal. Entering frames 1 and 2 calls their own
    // call-back. On the loop the state's call-back runs in place of the first frame's, although
    // that frame has one too.
    const Step steps[] = {
        {0.1f, 0, {}},                           // 0.1: not past frame 0's end yet
        {0.01f, 1, {"frame"}},                   // 0.11
        {0.19f, 1, {"frame"}},                   // 0.30
        {0.01f, 2, {"frame", "frame"}},          // 0.31
        {0.29f, 2, {"frame", "frame"}},          // 0.60
        {0.01f, 0, {"frame", "frame", "loop"}},  // 0.61: loops
    };
    for (const Step& step : steps) {
        s->update(step.dt);
        EXPECT_EQ(s->getFrameIndex(), step.frame);
        EXPECT_EQ(r->calls, step.calls);
    }
    EXPECT_TRUE(s->isFrameDisplayed(frame("f1.png")));
    // One frame per update, however long the update.
    s->update(5.f);
    // Five seconds are more than eight rounds of this 0.6 s state, yet the index goes only from 0
    // to 1.
    EXPECT_EQ(s->getFrameIndex(), 1);
}

// Pages never call update themselves: a state of several frames must animate on the stage
// through the engine's own per-frame update.
TEST_F(SpriteTest, MultiFrameStateAnimatesOnTheStage) {
    engine::Scene* scene = engine::Scene::create();
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0);
    s->__addState2(nullptr, 0, nullptr, "a", frame("f1.png"), 0.1, nullptr, nullptr);
    s->__addState2(nullptr, 0, nullptr, "a", frame("f2.png"), 0.1, nullptr, nullptr);
    scene->addChild(s);
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    // Nine frames end at 0.15 s, in the middle of the second picture's time from 0.1 to 0.2, so
    // small rounding errors in the frame time cannot change the result.
    for (int i = 0; i < 9; ++i) director->mainLoop(1.f / 60);  // 0.15 s
    EXPECT_EQ(s->getFrameIndex(), 1);
    EXPECT_TRUE(s->isFrameDisplayed(frame("f2.png")));
    for (int i = 0; i < 6; ++i) director->mainLoop(1.f / 60);  // 0.25 s: looped
    EXPECT_EQ(s->getFrameIndex(), 0);
    EXPECT_TRUE(s->isFrameDisplayed(frame("f1.png")));
    // The end is only requested here, and the main loop has to run once more to carry it out.
    // Without that the director would still be ending when the next test starts.
    director->end();
    director->mainLoop(1.f / 60);
}

TEST_F(SpriteTest, LoopWithoutLoopCallBackCallsTheFirstFramesCallBack) {
    Recorder* r = new Recorder();
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0);
    s->__addState2(nullptr, 0, nullptr, "a", frame("f1.png"), 0.1, r, kFrame);
    s->__addState2(nullptr, 0, nullptr, "a", frame("f2.png"), 0.1, nullptr, nullptr);
    // This enters frame 1, which has no call-back. The list is still empty, so the first frame's
    // call-back does not run at the start either, only when the state comes round to it again.
    s->update(0.15f);
    EXPECT_TRUE(r->calls.empty());
    s->update(0.1f);
    EXPECT_EQ(r->calls, std::vector<std::string>{"frame"});
}

TEST_F(SpriteTest, NonPositiveDelayIsAQuarterSecond) {
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0);
    s->__addState2(nullptr, 0, nullptr, "a", frame("f1.png"), 0, nullptr, nullptr);
    s->__addState2(nullptr, 0, nullptr, "a", frame("f2.png"), -3, nullptr, nullptr);
    // Both 0 and -3 are replaced by 0.25. End times are counted from the start of the state, so
    // the second frame ends at 0.25 + 0.25 = 0.5.
    EXPECT_FLOAT_EQ(s->getStateFrame(0).endTime, 0.25f);
    EXPECT_FLOAT_EQ(s->getStateFrame(1).endTime, 0.5f);
}

TEST_F(SpriteTest, StatesSwitchByNameAndCountTheirFrames) {
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0);
    s->__addState2(nullptr, 0, nullptr, "idle", frame("f1.png"), 0.5, nullptr, nullptr);
    s->__addState2(nullptr, 0, nullptr, "hit", frame("f2.png"), 0.5, nullptr, nullptr);
    s->__addState2(nullptr, 0, nullptr, "hit", frame("f3.png"), 0.5, nullptr, nullptr);
    // The first state added becomes the current one, and adding frames to another state does not
    // switch to it.
    EXPECT_EQ(s->getStateName(), "idle");
    EXPECT_EQ(s->getFrameCount("hit"), 2);
    EXPECT_EQ(s->getFrameCount("none"), 0);
    // A null name means the current state. That is "idle" with one frame, where "hit" would give
    // 2.
    EXPECT_EQ(s->getFrameCount(nullptr), 1);
    s->setStateName("hit");
    EXPECT_EQ(s->getStateName(), "hit");
    EXPECT_TRUE(s->isFrameDisplayed(frame("f2.png")));
    // Frame indexes count from 0 within their own state, not over the whole table.
    EXPECT_EQ(s->getStateFrame(1).index, 1);
    EXPECT_STREQ(s->getStateFrame(1).name, "hit");
    // An unknown name is ignored, and the sprite stays in the state it had.
    s->setStateName("none");
    EXPECT_EQ(s->getStateName(), "hit");
}

TEST_F(SpriteTest, InterleavedStatesEndTheProgram) {
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0);
    s->__addState2(nullptr, 0, nullptr, "a", frame("f1.png"), 0.5, nullptr, nullptr);
    s->__addState2(nullptr, 0, nullptr, "b", frame("f2.png"), 0.5, nullptr, nullptr);
    s->__addState2(nullptr, 0, nullptr, "a", frame("f3.png"), 0.5, nullptr, nullptr);
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].text,
              "不能交错状态增加帧，如先加a状态，后加b状态，接着又加a状态。");
    // The frames of a state must be added one after another. The third addition is refused, so "a"
    // keeps the single frame it had before "b" began.
    EXPECT_EQ(s->getFrameCount("a"), 1);
    EXPECT_TRUE(ended());
}

TEST_F(SpriteTest, StateNameOf32CharactersEndsTheProgram) {
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0);
    // These lengths are the two sides of the limit: 31 characters are accepted without a message
    // and 32 are refused.
    std::string ok(31, 'n'), tooLong(32, 'n');
    s->__addState2(nullptr, 0, nullptr, ok.c_str(), frame("f1.png"), 0.5, nullptr, nullptr);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    s->__addState2(nullptr, 0, nullptr, tooLong.c_str(), frame("f2.png"), 0.5, nullptr, nullptr);
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].text, "状态名称长度不动超过31。\n");
    // The state with the long name is not stored, not even under a shortened name that this lookup
    // could match.
    EXPECT_EQ(s->getFrameCount(tooLong.c_str()), 0);
    EXPECT_TRUE(ended());
}

// One state of two frames and thirteen of one fill records 1..29; the fifteenth state then
// takes records 30 and 31 at once, which still fit; the next addition doubles the table.
TEST_F(SpriteTest, TableDoublesWithoutLosingRecords) {
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0);
    EXPECT_EQ(s->getStateCapacity(), 32);
    // Gives the expected number of frames of state i. It is used both to fill the table and to
    // check it afterwards, so the two loops cannot disagree.
    auto frames = [](int i) { return i == 0 ? 2 : 1; };
    for (int i = 0; i < 20; ++i) {
        std::string state = "s" + std::to_string(100 + i);
        s->__addState2(nullptr, 0, nullptr, state.c_str(), frame("f1.png"), 0.1, nullptr, nullptr);
        if (frames(i) == 2) {
            s->__addState2(nullptr, 0, nullptr, state.c_str(), frame("f2.png"), 0.2, nullptr,
                           nullptr);
        }
        if (i == 14) {
            EXPECT_EQ(s->getRecordCount(), 32);
            EXPECT_EQ(s->getStateCapacity(), 32);
        }
    }
    // Every state takes one record for itself and one for each frame. With record 0 that is 1 + 3
    // for the first state + 19 x 2 for the others = 42, which needs the doubled table of 64.
    EXPECT_EQ(s->getRecordCount(), 42);
    EXPECT_EQ(s->getStateCapacity(), 64);
    for (int i = 0; i < 20; ++i) {
        std::string state = "s" + std::to_string(100 + i);
        // Visits each state again after the table has grown. States written before and after the
        // doubling must both be found by name with their own frames.
        s->setStateName(state.c_str());
        ASSERT_EQ(s->getStateFrameCount(), frames(i)) << state;
        // A state's own record has index -1, which sets it apart from its frames, whose indexes
        // start at 0.
        EXPECT_EQ(s->getStateInfo().index, -1) << state;
        EXPECT_EQ(s->getStateFrame(0).frame.get(), frame("f1.png")) << state;
        EXPECT_STREQ(s->getStateFrame(0).name, state.c_str());
        EXPECT_FLOAT_EQ(s->getStateInfo().endTime, frames(i) == 2 ? 0.3f : 0.1f) << state;
    }
}

TEST_F(SpriteTest, CloneCopiesStatesDelaysAndFrameCallBacks) {
    Recorder* r = new Recorder();
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0);
    // "zeta" is added first and is therefore the original's current state. The copy starts in
    // "alpha" instead, so the current state is not carried over.
    s->__addState2(nullptr, 0, nullptr, "zeta", frame("f3.png"), 0.4, nullptr, nullptr);
    s->__addState2(nullptr, 0, nullptr, "alpha", frame("f1.png"), 0.1, nullptr, nullptr);
    s->__addState2(nullptr, 0, nullptr, "alpha", frame("f2.png"), 0.2, r, kFrame);
    s->setStateCallBack("alpha", r, kLoop);
    s->setPosition(12, 34);

    ZqSprite* c = zq_clonse_zqsprite(s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getPosition(), Vec2(12, 34));
    EXPECT_EQ(c->getStateName(), "alpha");  // the first by name
    EXPECT_EQ(c->getFrameCount("zeta"), 1);
    EXPECT_FLOAT_EQ(c->getStateFrame(0).endTime, 0.1f);
    // The delays are copied, and the end times add up again in the copy: 0.1 + 0.2 = 0.3.
    EXPECT_FLOAT_EQ(c->getStateFrame(1).endTime, 0.3f);
    // The copy calls the same target as the original. A call-back that changes its target is
    // therefore seen through both sprites.
    EXPECT_EQ(c->getStateFrame(1).target.get(), r);
    EXPECT_EQ(c->getStateInfo().target.get(), nullptr) << "loop call-backs are not copied";
    // 0.15 is past the first frame's end at 0.1, so the copy enters its second frame and calls the
    // copied call-back once.
    c->update(0.15f);
    EXPECT_EQ(r->calls, std::vector<std::string>{"frame"});
}

TEST_F(SpriteTest, TextSpriteShowsItsLabelAndCopiesIt) {
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0, "12", "Arial", 30, {255, 200, 0});
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getLabel(), nullptr);
    EXPECT_EQ(s->getColor(), engine::Color3B(255, 200, 0));
    // The sprite draws with its label's own texture, so the texture and the rectangle must both
    // follow the label whenever the text changes.
    EXPECT_EQ(s->getTexture(), s->getLabel()->getTexture());
    float narrow = s->getContentSize().width;
    // Setting a longer text must also renew the sprite's size and texture rectangle, or the sprite
    // would go on showing the old area.
    s->setString("123456");
    EXPECT_GT(s->getContentSize().width, narrow);
    EXPECT_EQ(s->getTextureRect(), s->getLabel()->getTextureRect());

    s->setPosition(1, 2);
    ZqSprite* c = s->clone();
    ASSERT_NE(c, nullptr);
    // The copy is made from the label's present text, not from the "12" the original was created
    // with.
    EXPECT_EQ(c->getLabel()->getString(), "123456");
    EXPECT_EQ(c->getLabel()->getFontSize(), 30);
    EXPECT_EQ(c->getColor(), engine::Color3B(255, 200, 0));
    EXPECT_EQ(c->getPosition(), Vec2()) << "a text copy is not placed";
}

TEST_F(SpriteTest, PlainCopyHasTheTextureRectAndPosition) {
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0, sheet_.c_str(), name("f2.png").c_str());
    s->setPosition(7, 8);
    // The result is an ordinary engine sprite that shows the current picture. It shares the
    // texture and has no states.
    engine::Sprite* c = zq_clonse_ccsprite(s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getTexture(), s->getTexture());
    EXPECT_EQ(c->getTextureRect(), s->getTextureRect());
    EXPECT_EQ(c->getPosition(), Vec2(7, 8));
}

// On screen: the trimmed picture is drawn where the artist put it, mapped onto the window.
TEST_F(SpriteTest, DrawsAtTheMappedDesignPosition) {
    engine::Scene* scene = engine::Scene::create();
    // The black quad lies behind the sprite, so a pixel next to the picture has a known dark
    // value.
    scene->addChild(quad({0, 0, 0, 255}), -1);
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0, sheet_.c_str(), name("p1-06.png1").c_str());
    s->setFlipX(true);  // undone by the sprite's own visit
    scene->addChild(s);
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(1.f / 60);
    saveFrame();
    // (540, 584) of the content rect (128, 0, 1024, 720) on a 1280 x 768 view: (515, 622.9).
    Vec2 at = s->getPosition();
    // The design point is mapped from the content rectangle onto the view: (540 - 128) / 1024 x
    // 1280 = 515 and 584 / 720 x 768 = 622.93.
    EXPECT_FLOAT_EQ(at.x, 515.f);
    EXPECT_NEAR(at.y, 622.93f, 0.01);
    EXPECT_FALSE(s->isFlipX());
    engine::Color4B inside = pixel(515, 623);
    EXPECT_GT(inside.r, 200);
    EXPECT_LT(inside.g, 50);
    // The picture is 40 wide, so 30 points from its centre is already beside it, even if it is
    // drawn 1280 / 1024 times larger and reaches out 25.
    engine::Color4B outside = pixel(515 + 30, 623);
    EXPECT_LT(outside.r, 50);
    director->end();
    director->mainLoop(1.f / 60);
}

// The review overlay frames the element on a touch inside it, lets the touch through, and
// cleans up after itself.
TEST_F(SpriteTest, OverlayFramesOnTouchAndFadesAway) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    MyZqSpriteLayerForNameBG* overlay = MyZqSpriteLayerForNameBG::create();
    overlay->setContentSize({200, 100});
    overlay->setPosition(300, 300);
    scene->addChild(overlay);
    director->runWithScene(scene);
    // One frame has to run first, so that the overlay is on the stage and registered with the
    // touch dispatcher before the touches arrive.
    director->mainLoop(1.f / 60);
    engine::TouchDispatcher& touches = director->getTouchDispatcher();
    EXPECT_EQ(touches.getPriority(overlay), -137);

    touches.touchBegan(1, {100, 100});  // outside
    touches.touchEnded(1, {100, 100});
    EXPECT_EQ(scene->getChildrenCount(), 1u);

    touches.touchBegan(2, {350, 350});
    // The overlay reacts to the touch but does not claim it, so whatever lies below can still
    // receive it.
    EXPECT_TRUE(touches.claimedTouches(overlay).empty());
    touches.touchEnded(2, {350, 350});
    // The touch adds two nodes to the scene beside the overlay. One has the lowest possible order
    // and the other the highest, so they lie behind and in front of everything else.
    ASSERT_EQ(scene->getChildrenCount(), 3u);
    EXPECT_EQ(scene->getChildren().front()->getZOrder(), std::numeric_limits<int>::min());
    EXPECT_EQ(scene->getChildren().back()->getZOrder(), std::numeric_limits<int>::max());
    EXPECT_EQ(scene->getChildren().back()->getChildrenCount(), 5u);
    director->mainLoop(1.f / 60);
    saveFrame();

    // With the frame above that makes 96 frames, or 1.6 s. By then both added nodes have removed
    // themselves and only the overlay is left.
    for (int i = 0; i < 95; ++i) director->mainLoop(1.f / 60);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    director->end();
    director->mainLoop(1.f / 60);
}

TEST(TouchCounter, WrapsFrom99To10) {
    // The counter is shared by the whole process and may already have moved on, so the test
    // accepts any start from 10 up and checks only the steps from there.
    int first = zq_get_touch_counter();
    EXPECT_GE(first, 10);
    int previous = first;
    // The numbers 10 to 99 are 90 values, so 200 calls pass the step from 99 to 10 at least twice
    // wherever the count began.
    for (int i = 0; i < 200; ++i) {
        int n = zq_get_touch_counter();
        EXPECT_EQ(n, previous == 99 ? 10 : previous + 1);
        previous = n;
    }
}

}  // namespace
}  // namespace layout_test
