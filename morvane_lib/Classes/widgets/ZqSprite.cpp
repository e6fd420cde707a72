// The multi-state sprite.
#include "ZqSprite.h"

#include <cstring>

#include "engine/scene/SpriteFrameCache.h"
#include "morvane_layout.h"
#include "morvane_log.h"
#include "morvane_plist.h"

namespace {

constexpr int kInitialCapacity = 32;
constexpr float kDefaultDelay = 0.25f;

// The diagnostic texts, GBK bytes.
// "找不到图片帧 " + frame + "，plist=" + sheet (the frame is not found)
constexpr const char* kFrameMissing =
    "\xD5\xD2\xB2\xBB\xB5\xBD\xCD\xBC\xC6\xAC\xD6\xA1 %s\xA3\xACplist=%s";
// "不能交错状态增加帧，如先加a状态，后加b状态，接着又加a状态。" (the frames of the states cannot
// interleave, as adding to a, then b, then a again)
constexpr const char* kInterleavedStates =
    "\xB2\xBB\xC4\xDC\xBD\xBB\xB4\xED\xD7\xB4\xCC\xAC\xD4\xF6\xBC\xD3\xD6\xA1\xA3\xAC\xC8\xE7\xCF"
    "\xC8\xBC\xD3"
    "a\xD7\xB4\xCC\xAC\xA3\xAC\xBA\xF3\xBC\xD3"
    "b\xD7\xB4\xCC\xAC\xA3\xAC\xBD\xD3\xD7\xC5\xD3\xD6\xBC\xD3"
    "a\xD7\xB4\xCC\xAC\xA1\xA3";
// "状态名称长度不动超过31。\n" (a state name may not be longer than 31)
constexpr const char* kStateNameTooLong =
    "\xD7\xB4\xCC\xAC\xC3\xFB\xB3\xC6\xB3\xA4\xB6\xC8\xB2\xBB\xB6\xAF\xB3\xAC\xB9\xFD"
    "31\xA1\xA3\n";

// The guard of the creators that build a sprite: both values of the pair must be untouched, so
// ("", 0) fails just as (nullptr, 1) does.
bool reservedOk(const char* reserved, int reserved2) {
    return !reserved && reserved2 == 0;
}

// Tells a frame with its own design position from an ordinary one by the last character:
// "p1-06.png1" gives true, "p1-06.png" false. A null or empty name gives false.
bool endsWith1(const char* name) {
    size_t n = name ? std::strlen(name) : 0;
    return n > 0 && name[n - 1] == '1';
}

}  // namespace

// The table starts with default records. Record 0 is never handed out because recordCount_ starts
// at 1, which lets currentState_ == 0 mean that no state has been set.
ZqSprite::ZqSprite() : states_(kInitialCapacity) {}

ZqSprite::~ZqSprite() = default;

ZqSprite* ZqSprite::createEmpty() {
    auto* sprite = new ZqSprite();
    return autoreleasedIf(sprite, sprite->init());
}

ZqSprite* ZqSprite::ddcreate(const char* reserved, int reserved2) {
    return reservedOk(reserved, reserved2) ? createEmpty() : nullptr;
}

ZqSprite* ZqSprite::ddcreate(const char* reserved, int reserved2, const char* plist,
                             const char* frameName) {
    if (!reservedOk(reserved, reserved2)) return nullptr;
    ZqSprite* sprite = createEmpty();
    // A single state with one frame uses records 1 and 2 only, so a sprite made here is never
    // scheduled for updates unless another frame is added later.
    if (sprite) sprite->__addState(nullptr, 0, plist, "a", frameName, 0.5, nullptr, nullptr);
    return sprite;
}

ZqSprite* ZqSprite::ddcreate(const char* reserved, int reserved2, const char* text,
                             const char* fontName, float fontSize, engine::Color3B colour) {
    if (!reservedOk(reserved, reserved2)) return nullptr;
    ZqSprite* sprite = createEmpty();
    if (!sprite) return nullptr;
    sprite->__addStateTTF(nullptr, 0, text, fontName, fontSize, engine::Color3B::white());
    // Replaces the white that __addStateTTF has just set, so the final tint is colour.
    sprite->setColor(colour);
    return sprite;
}

ZqSprite* ZqSprite::create() {
    return nullptr;
}
ZqSprite* ZqSprite::create(const char*, const char*) {
    return nullptr;
}
ZqSprite* ZqSprite::create(const char*, const char*, float, engine::Color3B) {
    return nullptr;
}
ZqSprite* ZqSprite::ddcreate() {
    return nullptr;
}
ZqSprite* ZqSprite::ddcreate(const char*, const char*) {
    return nullptr;
}
ZqSprite* ZqSprite::ddcreate(const char*, const char*, float, engine::Color3B) {
    return nullptr;
}

void ZqSprite::__addState(const char* reserved, int reserved2, const char* plist,
                          const char* stateName, const char* frameName, double delay,
                          engine::Ref* target, Selector selector) {
    // Read before __addState2 runs, because adding the first state makes it current and the
    // placing below must happen for that first state only.
    bool hadState = currentState_ != 0;
    if (!plist || !*plist) plist = zq_get_plist_for_png(frameName);
    // The sheet has to be added before the lookup below, which searches the frame cache by frame
    // name alone.
    zq_add_plist(plist, -1, -1);
    engine::SpriteFrame* frame =
        frameName ? engine::SpriteFrameCache::instance().spriteFrameByName(frameName) : nullptr;
    // A null frameName also ends up here. Returning now leaves the table and the position
    // untouched.
    if (!frame) {
        zq_msg_gbk("", kFrameMissing, frameName ? frameName : "(null)", plist ? plist : "(null)");
        __zq_end_program();
        return;
    }
    __addState2(reserved, reserved2, frameName, stateName, frame, delay, target, selector);
    // A position set earlier is kept, except exactly (0, 0), which counts as not yet placed. Later
    // states never move the sprite.
    if (!hadState && currentState_ != 0 && getPosition() == engine::Vec2()) {
        setPosition(endsWith1(frameName) ? zq_pos(zq_point_of(frameName)) : zq_design_mm());
    }
}

void ZqSprite::__addState1(const char* reserved, int reserved2, const char* plist,
                           const char* stateName, const char* frameName, double delay,
                           engine::Ref* target, Selector selector) {
    __addState(reserved, reserved2, plist, stateName, frameName, delay, target, selector);
}

void ZqSprite::__addState2(const char*, int, const char*, const char* stateName,
                           engine::SpriteFrame* frame, double delay, engine::Ref* target,
                           Selector selector) {
    if (delay <= 0) delay = kDefaultDelay;
    if (!stateName || !ensureStateNameLength31(stateName)) return;
    // Must come before any reference into states_ is taken: growing the vector moves its records
    // and would leave header and record dangling.
    ensureStatesDatacapability();

    // Only the name added last may be continued. After a, a, b the name a differs from b but is
    // already in the map, so a further a is refused before anything is written.
    bool newState = lastAddedStateName_.empty() || lastAddedStateName_ != stateName;
    if (newState && stateIndexByName_.count(stateName)) {
        zq_msg_gbk("", "%s", kInterleavedStates);
        __zq_end_program();
        return;
    }
    // A table of a single frame never animates: updates start with the second record in use.
    if (recordCount_ == 3) scheduleUpdate();
    // A new state takes the next free record as its header and the one after it for its first
    // frame. On a fresh sprite, state a gets header 1 and frame 2; a following state b gets header
    // 3 and frame 4. A state therefore always has at least one frame.
    if (newState) {
        addingState_ = recordCount_++;
        stateIndexByName_[stateName] = addingState_;
        lastAddedStateName_ = stateName;
        StateRecord& header = states_[addingState_];
        header = StateRecord();
        header.index = -1;
    }

    StateRecord& header = states_[addingState_];
    StateRecord& record = states_[recordCount_];
    record.frame = frame;
    // The count before this frame is added is the frame's zero-based place in the state.
    record.index = header.frameCount;
    // End times add up within a state. Delays of 0.5 and 0.25 give frame end times of 0.5 and
    // 0.75, and the header ends at 0.75 as well.
    header.endTime += static_cast<float>(delay);
    header.frameCount += 1;
    // Refreshes the count in the header and in every frame of the state. The upper bound includes
    // recordCount_ because the new record is only counted further down.
    for (int i = addingState_; i <= recordCount_; ++i) states_[i].frameCount = header.frameCount;
    record.endTime = header.endTime;
    // Copies at most 31 characters; the last byte keeps the zero from the record's initial value
    // and ends the string.
    std::strncpy(record.name, stateName, sizeof record.name - 1);
    record.target = target;
    record.selector = selector;
    ++recordCount_;

    // The first state added starts at once. This has to follow the writing of the record, since
    // setStateName shows the state's first frame from the table.
    if (currentState_ == 0) setStateName(stateName);
}

// Naming the current state again restarts it. The first frame is shown without running its
// call-back; call-backs run from update() only.
void ZqSprite::setStateName(const char* name) {
    if (!name || !ensureStateNameLength31(name)) return;
    auto it = stateIndexByName_.find(name);
    if (it == stateIndexByName_.end()) return;
    currentState_ = it->second;
    frameIndex_ = 0;
    elapsed_ = 0;
    stateName_ = name;
    flipped_ = false;
    showFrame(states_[currentState_ + 1].frame);
}

int ZqSprite::getFrameCount(const char* name) const {
    if (!name) return getStateFrameCount();
    auto it = stateIndexByName_.find(name);
    return it == stateIndexByName_.end() ? 0 : states_[it->second].frameCount;
}

// Without a current state this reads record 0, whose count stays 0.
int ZqSprite::getStateFrameCount() const {
    return states_[currentState_].frameCount;
}

// The 1 skips the header. i is not checked and must lie between 0 and getStateFrameCount() - 1.
// The reference points into the table, so do not hold it while frames are added.
const ZqSprite::StateRecord& ZqSprite::getStateFrame(int i) const {
    return states_[currentState_ + 1 + i];
}

const ZqSprite::StateRecord& ZqSprite::getStateInfo() const {
    return states_[currentState_];
}

// With a null target or selector the state has no loop call-back, and update() falls back to the
// call-back of the first frame.
void ZqSprite::setStateCallBack(const char* name, engine::Ref* target, Selector selector) {
    auto it = name ? stateIndexByName_.find(name) : stateIndexByName_.end();
    if (it == stateIndexByName_.end()) return;
    StateRecord& header = states_[it->second];
    header.target = target;
    header.selector = selector;
}

// The length is counted in bytes and name must not be null. 31 bytes plus the terminating zero
// just fill the 32-byte field, so 31 passes and 32 fails.
bool ZqSprite::ensureStateNameLength31(const char* name) {
    if (std::strlen(name) < sizeof StateRecord::name) return true;
    zq_msg_gbk("", "%s", kStateNameTooLong);
    __zq_end_program();
    return false;
}

// With 32 records the table doubles to 64 when recordCount_ reaches 31, since a header at 31 would
// need its frame at 32. References into states_ do not survive the growth.
void ZqSprite::ensureStatesDatacapability() {
    // A new state takes two records at once (its header and its first frame).
    if (recordCount_ + 1 >= static_cast<int>(states_.size())) states_.resize(states_.size() * 2);
}

void ZqSprite::setString(const char* text) {
    if (!label_) return;
    label_->setString(text ? text : "");
    showLabel();
}

// Adds no record to states_: the text is shown directly as the display frame and currentState_
// stays as it was.
void ZqSprite::__addStateTTF(const char*, int, const char* text, const char* fontName,
                             float fontSize, engine::Color3B colour) {
    label_ = engine::LabelTTF::create(text ? text : "", fontName ? fontName : "", fontSize);
    showLabel();
    setColor(colour);
}

// The sprite draws a frame cut from the label's texture, not the label itself, so this must run
// after each text change. Without a texture the previous picture stays.
void ZqSprite::showLabel() {
    if (!label_ || !label_->getTexture()) return;
    showFrame(engine::SpriteFrame::create(label_->getTexture(), label_->getTextureRect()));
}

void ZqSprite::showFrame(engine::SpriteFrame* frame) {
    if (frame) setDisplayFrame(frame);
}

void ZqSprite::call(const StateRecord& r, ZqSprite* sprite) {
    // Held by copy: the call-back may replace itself or grow the table it lives in.
    engine::RefPtr<engine::Ref> target = r.target;
    Selector selector = r.selector;
    if (target && selector) (target.get()->*selector)(sprite);
}

// elapsed_ counts from the start of the current loop and is compared with the summed end times.
// With ends 0.5 and 0.75, an elapsed time of 0.6 moves to the second frame and 0.8 wraps round.
// After a long dt the frames catch up one by one in the following updates.
void ZqSprite::update(float dt) {
    if (recordCount_ < 2 || currentState_ == 0) return;
    elapsed_ += dt;
    const StateRecord& header = states_[currentState_];
    const StateRecord& cur = states_[currentState_ + 1 + frameIndex_];
    if (!(cur.endTime < elapsed_)) return;
    // A call-back may change the state or drop the last outside reference to the sprite.
    engine::RefPtr<ZqSprite> self(this);
    if (frameIndex_ + 1 < header.frameCount) {
        // The index and picture are updated before the call-back, which may pick another state;
        // nothing after the call touches the sprite's fields, so that choice stands.
        ++frameIndex_;
        const StateRecord& next = states_[currentState_ + 1 + frameIndex_];
        showFrame(next.frame);
        call(next, this);
    } else {
        // Keeps the time beyond the end instead of dropping it: 0.8 - 0.75 leaves 0.05 for the
        // next loop. A state of one frame comes here each time its delay has passed.
        elapsed_ -= cur.endTime;
        frameIndex_ = 0;
        const StateRecord& first = states_[currentState_ + 1];
        showFrame(first.frame);
        // Only one call-back runs per wrap: a complete loop call-back takes the place of the first
        // frame's own.
        call(header.target && header.selector ? header : first, this);
    }
}

void ZqSprite::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    // A flip set from outside does not survive a draw.
    setFlipX(flipped_);
    engine::Sprite::visit(renderer, parentToWorld);
}

ZqSprite* ZqSprite::clone() const {
    if (label_) {
        return ddcreate(nullptr, 0, label_->getString().c_str(), label_->getFontName().c_str(),
                        label_->getFontSize(), getColor());
    }
    ZqSprite* copy = createEmpty();
    if (!copy) return nullptr;
    // The map is walked in name order, so the copy's table may be ordered differently from this
    // one, and the copy starts in the state whose name sorts first. Each state is added in one
    // run, as __addState2 demands.
    for (const auto& [name, headerIndex] : stateIndexByName_) {
        const StateRecord& header = states_[headerIndex];
        float previousEnd = 0;
        for (int i = 0; i < header.frameCount; ++i) {
            const StateRecord& r = states_[headerIndex + 1 + i];
            // Turns the summed end times back into single delays: ends 0.5 and 0.75 give 0.5 and
            // 0.25. The frames are already resolved, so no sheet is looked up.
            copy->__addState2(nullptr, 0, nullptr, name.c_str(), r.frame, r.endTime - previousEnd,
                              r.target, r.selector);
            previousEnd = r.endTime;
        }
    }
    copy->setPosition(getPosition());
    return copy;
}

ZqSprite* zq_clonse_zqsprite(ZqSprite* sprite) {
    return sprite ? sprite->clone() : nullptr;
}

// Scale, tint and running actions are not carried over explicitly; only the texture, its rect and
// rotation, and the position are.
engine::Sprite* zq_clonse_ccsprite(engine::Sprite* sprite) {
    if (!sprite) return nullptr;
    engine::Sprite* copy = engine::Sprite::createWithTexture(
        sprite->getTexture(), sprite->getTextureRect(), sprite->isTextureRectRotated());
    if (copy) copy->setPosition(sprite->getPosition());
    return copy;
}
