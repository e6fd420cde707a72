// ZqSprite: the picture node of every page.
//
// Most sprites are made from a sheet and one frame name: the sheet is loaded on demand and the
// sprite stands at the frame's design position ("png1" frames, see ZqPositionsOfPlist) or, for
// an ordinary frame, at the design centre:
//     ZqSprite* s = ZqSprite::ddcreate(nullptr, 0, "show.plist", "p1-06.png1");
// A sprite also holds named states, each an ordered list of frames with per-frame delays and
// optional call-backs, and plays the current state as a looping frame animation; or it shows
// one line of text rendered with a TTF font.
//
// The states live in one table of records: each state is a header record followed by one
// record per frame, in the order added (record 0 stays empty). Frames must be added state by
// state: going back to a state once another one was started is a programming error, as is a
// state name longer than 31 characters; both end the program after a message.
//
// The animation advances at most one frame per update. Call-back targets are retained until
// the sprite dies or the call-back is replaced; call-backs receive the sprite.
//
// The creators take a reserved pair first, which must be (nullptr, 0): anything else gives
// null. The overloads without that pair give null too, so a call that forgets it fails loudly
// instead of building the engine's plain sprite.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

class ZqSprite : public engine::Sprite, public engine::TouchDelegate {
public:
    // A call-back of a state or frame: (target->*selector)(the sprite).
    using Selector = void (engine::Ref::*)(engine::Ref*);

    struct StateRecord {
        engine::RefPtr<engine::SpriteFrame> frame;  // null in a header record
        int index = 0;                              // -1 in a header, else position in the state
        int frameCount = 0;                         // the state's frame count, in every record
        float endTime = 0;  // header: the state's length; frame: delays up to and with this one
        int reserved = 0;
        char name[32] = {};                  // the state's name, in frame records
        engine::RefPtr<engine::Ref> target;  // header: loop call-back; frame: frame call-back
        Selector selector = nullptr;
    };

    static ZqSprite* ddcreate(const char* reserved, int reserved2);
    // One state "a" showing frameName (0.5 s) from the sheet plist.
    static ZqSprite* ddcreate(const char* reserved, int reserved2, const char* plist,
                              const char* frameName);
    // One line of text in a TTF font, tinted with colour.
    static ZqSprite* ddcreate(const char* reserved, int reserved2, const char* text,
                              const char* fontName, float fontSize, engine::Color3B colour);
    // Without the reserved pair: null.
    static ZqSprite* create();
    static ZqSprite* create(const char*, const char*);
    static ZqSprite* create(const char*, const char*, float, engine::Color3B);
    static ZqSprite* ddcreate();
    static ZqSprite* ddcreate(const char*, const char*);
    static ZqSprite* ddcreate(const char*, const char*, float, engine::Color3B);

    // Appends frameName of sheet plist (looked up among the registered sheets when plist is
    // null or "") to state stateName, loading the sheet when needed; the first state also
    // places a sprite still at (0, 0). A delay of 0 or less is 0.25 s.
    void __addState(const char* reserved, int reserved2, const char* plist, const char* stateName,
                    const char* frameName, double delay, engine::Ref* target, Selector selector);
    void __addState1(const char* reserved, int reserved2, const char* plist, const char* stateName,
                     const char* frameName, double delay, engine::Ref* target, Selector selector);
    // Appends an already resolved frame to state stateName (frameName is not used).
    void __addState2(const char* reserved, int reserved2, const char* frameName,
                     const char* stateName, engine::SpriteFrame* frame, double delay,
                     engine::Ref* target, Selector selector);
    // Does nothing: states are added with __addState.
    void addState() {}

    // Starts the named state at its first frame; unknown names are ignored.
    void setStateName(const char* name);
    const std::string& getStateName() const { return stateName_; }
    int getFrameIndex() const { return frameIndex_; }
    // Of the named state (0 when there is none), or of the current one for null.
    int getFrameCount(const char* name) const;
    int getStateFrameCount() const;
    // Frame record i of the current state, and its header record.
    const StateRecord& getStateFrame(int i) const;
    const StateRecord& getStateInfo() const;
    void setStateCallBack(const char* name, engine::Ref* target, Selector selector);

    // False, after a message that ends the program, for a name of 32 characters or more.
    bool ensureStateNameLength31(const char* name);
    // Doubles the table when fewer than two free records remain.
    void ensureStatesDatacapability();
    int getStateCapacity() const { return static_cast<int>(states_.size()); }
    int getRecordCount() const { return recordCount_; }

    // Text sprites: a new text, shown at once.
    void setString(const char* text);
    void __addStateTTF(const char* reserved, int reserved2, const char* text, const char* fontName,
                       float fontSize, engine::Color3B colour);
    engine::LabelTTF* getLabel() const { return label_.get(); }

    // A copy: the same states, frames, delays and frame call-backs (not the loop call-backs)
    // at the same position; a text sprite's copy has its text, font and colour.
    ZqSprite* clone() const;

    void update(float dt) override;
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
    // Never registered for touches; takes none.
    bool ccTouchBegan(engine::Touch*) override { return false; }

protected:
    ZqSprite();
    ~ZqSprite() override;

private:
    static ZqSprite* createEmpty();
    void showFrame(engine::SpriteFrame* frame);
    // Shows the label's texture as the sprite's frame.
    void showLabel();
    static void call(const StateRecord& r, ZqSprite* sprite);

    std::map<std::string, int> stateIndexByName_;
    std::vector<StateRecord> states_;
    int recordCount_ = 1;
    int currentState_ = 0;
    int frameIndex_ = 0;
    int addingState_ = 0;
    std::string lastAddedStateName_;
    float elapsed_ = 0;
    std::string stateName_;
    bool flipped_ = false;
    engine::RefPtr<engine::LabelTTF> label_;
};

// clone() of the sprite.
ZqSprite* zq_clonse_zqsprite(ZqSprite* sprite);
// A plain engine sprite with the same texture and texture rect, at the same position.
engine::Sprite* zq_clonse_ccsprite(engine::Sprite* sprite);
