// The in-frame message boxes: layout, the panel's own pictures, touches and keys.
#include "engine/director/DialogLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/director/Director.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SessionLog.h"

namespace engine {

namespace {

// Before every other handler (menus take -128, scroll widgets -130): a box takes every touch.
constexpr int kTouchPriority = INT_MIN;

// The game's look: velvet purple panels with a gold rim, gold and crimson buttons.
struct Rgb {
    float r, g, b;
};
constexpr Rgb kNight{22, 8, 44};
constexpr Rgb kPurple{86, 26, 140};
constexpr Rgb kGold{255, 204, 64};
constexpr Rgb kGoldLight{255, 243, 170};
constexpr Rgb kGoldDark{150, 88, 10};
constexpr Rgb kCrimson{176, 18, 52};
constexpr Rgb kRed{230, 40, 50};
constexpr Color3B kCream{255, 246, 222};
constexpr Color3B kTitleGold{255, 214, 90};
constexpr Color3B kInk{40, 14, 60};
constexpr uint8_t kBackdropOpacity = 150;

// Faces: the display face the game's titles use, and sans faces with lower case for text, the
// first that has every character of a text (the library's own reports are Chinese, which the
// first lacks).
constexpr const char* kTitleFont = "Bebas Neue:style=Bold";
constexpr const char* kTextFonts[] = {"DejaVu Sans:style=Bold", "WenQuanYi Micro Hei"};

// Sizes in design points.
constexpr float kPanelWidth = 680;
constexpr float kMargin = 40;  // inside the panel, and between it and the screen's edge
constexpr float kRadius = 30;
constexpr float kRim = 6;
constexpr float kTitleSize = 46;
constexpr float kTextSizes[] = {30, 26, 22, 18, 15};  // the first whose box fits the screen
constexpr float kButtonHeight = 70;
constexpr float kButtonWidth = 250;
constexpr float kGap = 26;

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Pixels per design point for the pictures and texts, so that a large window shows them sharp.
float density() {
    const GLView* view = Director::getInstance()->getOpenGLView();
    const float scale = view ? std::max(view->getScaleX(), view->getScaleY()) : 1.f;
    return std::clamp(std::ceil(scale), 1.f, 3.f);
}

// A rounded rectangle of w x h points: a vertical gradient inside a rim of its own vertical
// gradient, edges smoothed over a pixel. Straight alpha, top row first.
Sprite* roundedBox(float w, float h, float radius, float rim, Rgb fillTop, Rgb fillBottom,
                   Rgb rimTop, Rgb rimBottom) {
    const float k = density();
    const int pw = static_cast<int>(std::lround(w * k));
    const int ph = static_cast<int>(std::lround(h * k));
    if (pw <= 0 || ph <= 0) return nullptr;
    const float r = radius * k, rimPx = rim * k;
    std::vector<uint8_t> rgba(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4);
    for (int y = 0; y < ph; ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(ph);
        const Rgb fill = mix(fillTop, fillBottom, t);
        const Rgb edge = mix(rimTop, rimBottom, t);
        for (int x = 0; x < pw; ++x) {
            // Distance outside the rounded rectangle (negative inside).
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float qx = std::max(std::abs(px - pw / 2.f) - (pw / 2.f - r), 0.f);
            const float qy = std::max(std::abs(py - ph / 2.f) - (ph / 2.f - r), 0.f);
            const float inner = std::min(std::max(std::abs(px - pw / 2.f) - (pw / 2.f - r),
                                                  std::abs(py - ph / 2.f) - (ph / 2.f - r)),
                                         0.f);
            const float d = std::hypot(qx, qy) + inner - r;
            const float alpha = std::clamp(0.5f - d, 0.f, 1.f);
            const float inRim = std::clamp(d + rimPx + 0.5f, 0.f, 1.f);
            const Rgb c = mix(fill, edge, inRim);
            uint8_t* p =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)) *
                      4];
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    RefPtr<Texture2D> texture(new Texture2D);
    texture->release();
    if (!texture->initWithData(rgba.data(), PixelFormat::RGBA8888, pw, ph, Size(w * k, h * k)))
        return nullptr;
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    if (sprite) sprite->setScale(1 / k);
    return sprite;
}

// A text drawn at the screen's density and shown at `size` points.
LabelTTF* text(const std::string& s, const char* font, float size, Color3B colour) {
    const float k = density();
    LabelTTF* label = LabelTTF::create(s, font, size * k);
    if (!label) return nullptr;
    label->setScale(1 / k);
    label->setColor(colour);
    return label;
}

Size shownSize(const Node* node) {
    const Size s = node->getContentSize();
    return {s.width * node->getScaleX(), s.height * node->getScaleY()};
}

bool isAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
}

const char* textFont(const std::string& s) {
    for (const char* font : kTextFonts)
        if (FontRasterizer::covers(s, font)) return font;
    return kTextFonts[0];
}

}  // namespace

DialogLayer* DialogLayer::create(SystemDialog systemDialog) {
    auto* layer = new DialogLayer;
    layer->systemDialog_ = std::move(systemDialog);
    return autoreleasedIf(layer, layer->init());
}

void DialogLayer::install() {
    MessageBox::setPresenter([this] { stale_ = true; });
    Director::getInstance()->setOverlay(this);
    stale_ = true;
}

void DialogLayer::uninstall() {
    MessageBox::setPresenter({});
    Director::getInstance()->getTouchDispatcher().removeDelegate(this);
    removeAllChildren();
    buttons_.clear();
    pressed_ = -1;
    if (Director::getInstance()->getOverlay() == this) Director::getInstance()->setOverlay(nullptr);
}

std::vector<Rect> DialogLayer::buttonRects() const {
    std::vector<Rect> rects;
    for (const Node* b : buttons_) {
        // The buttons stand in the box's group: its position and scale place them.
        const Node* group = b->getParent();
        const float scale = group->getScaleX();
        const Size s = shownSize(b);
        const Vec2 p = group->getPosition() + b->getPosition() * scale;
        rects.emplace_back(p.x - s.width * scale / 2, p.y - s.height * scale / 2, s.width * scale,
                           s.height * scale);
    }
    return rects;
}

bool DialogLayer::keyPressed(Key key) {
    if (!isShowing()) return false;
    choose(key == Key::Return ? 0 : static_cast<int>(buttons_.size()) - 1);
    return true;
}

void DialogLayer::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (stale_) refresh();
    Layer::visit(renderer, parentToWorld);
}

void DialogLayer::refresh() {
    Director* director = Director::getInstance();
    // The scene's first frame is drawn without a box over it.
    if (director->getTotalFrames() == 0) return;
    stale_ = false;
    removeAllChildren();
    buttons_.clear();
    pressed_ = -1;
    TouchDispatcher& touches = director->getTouchDispatcher();
    for (std::optional<MessageBox::Box> box = MessageBox::front(); box; box = MessageBox::front()) {
        if (build(*box)) {
            touches.cancelAllTouches();
            touches.addTargetedDelegate(this, kTouchPriority, true);
            return;
        }
        // The window cannot draw it: the platform's dialog, which waits for the player. Where
        // there is none (headless) the box stays open for whoever answers it; a replay shows
        // none either, and the log closes the box.
        if (!systemDialog_ || SessionLog::instance().isReplaying()) break;
        // One that cannot show either is a "no": nobody can answer it.
        MessageBox::answerPending(systemDialog_(*box).value_or(false));
        stale_ = false;  // the answer reported a change: this loop takes the next box itself
    }
    touches.removeDelegate(this);
}

bool DialogLayer::build(const MessageBox::Box& box) {
    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    const float width = kPanelWidth;
    const float inner = width - 2 * kMargin;
    // The room the box may take; on a screen smaller than the box, the box is scaled down.
    const float room = std::max(visible.height - kMargin, 1.f);

    LabelTTF* title = nullptr;
    if (!box.title.empty()) {
        title = text(box.title, isAscii(box.title) ? kTitleFont : textFont(box.title), kTitleSize,
                     kTitleGold);
        if (!title) return false;
        if (shownSize(title).width > inner)
            title->setScale(title->getScaleX() * inner / shownSize(title).width);
    }
    // The largest text size whose box fits the screen.
    LabelTTF* body = nullptr;
    float height = 0;
    const float k = density();
    const char* bodyFont = textFont(box.text);
    for (float size : kTextSizes) {
        body = text(FontRasterizer::wrap(box.text, bodyFont, size * k, inner * k), bodyFont, size,
                    kCream);
        if (!body) return false;
        height = kMargin + (title ? shownSize(title).height + kGap / 2 : 0) +
                 shownSize(body).height + kGap + kButtonHeight + kMargin;
        if (height <= room) break;
    }

    LayerColor* backdrop =
        LayerColor::create(Color4B(0, 0, 0, kBackdropOpacity), visible.width, visible.height);
    Sprite* panel =
        roundedBox(width, height, kRadius, kRim, kPurple, kNight, kGoldLight, kGoldDark);
    Node* group = Node::create();
    if (!backdrop || !panel || !group) return false;
    backdrop->setPosition(origin);
    addChild(backdrop);
    // The box is laid out around its centre, in a group that fits it to the screen.
    group->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    group->setScale(std::min({1.f, (visible.width - kMargin) / width, room / height}));
    addChild(group);
    group->addChild(panel);

    float top = height / 2 - kMargin;
    if (title) {
        title->setPosition(0, top - shownSize(title).height / 2);
        group->addChild(title);
        top -= shownSize(title).height + kGap / 2;
    }
    body->setPosition(0, top - shownSize(body).height / 2);
    group->addChild(body);

    const auto count = static_cast<float>(box.buttons.size());
    const float buttonWidth = std::min(kButtonWidth, (inner - kGap * (count - 1)) / count);
    const float y = -height / 2 + kMargin + kButtonHeight / 2;
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const bool first = i == 0;
        Sprite* button = first ? roundedBox(buttonWidth, kButtonHeight, kButtonHeight / 2, 3,
                                            kGoldLight, kGold, kGold, kGoldDark)
                               : roundedBox(buttonWidth, kButtonHeight, kButtonHeight / 2, 3, kRed,
                                            kCrimson, kGoldLight, kGoldDark);
        LabelTTF* label = text(box.buttons[i], textFont(box.buttons[i]), 28, first ? kInk : kCream);
        if (!button || !label) {
            removeAllChildren();
            buttons_.clear();
            return false;
        }
        const float x = (static_cast<float>(i) - (count - 1) / 2) * (buttonWidth + kGap);
        button->setPosition(x, y);
        group->addChild(button);
        if (shownSize(label).width > buttonWidth - kGap)
            label->setScale(label->getScaleX() * (buttonWidth - kGap) / shownSize(label).width);
        label->setPosition(x, y);
        group->addChild(label);
        buttons_.push_back(button);
    }
    return true;
}

int DialogLayer::buttonAt(Vec2 point) const {
    const std::vector<Rect> rects = buttonRects();
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].containsPoint(point)) return static_cast<int>(i);
    return -1;
}

void DialogLayer::press(int button) {
    pressed_ = button;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setColor(static_cast<int>(i) == button ? Color3B{200, 190, 200}
                                                            : Color3B::white());
    }
}

void DialogLayer::choose(int button) {
    press(-1);
    // A message's one button closes it; a question's first is its yes.
    MessageBox::answerFromPlayer(button == 0 || buttons_.size() == 1);
}

bool DialogLayer::ccTouchBegan(Touch* touch) {
    if (!isShowing()) return false;
    press(buttonAt(touch->getLocation()));
    return true;  // claimed wherever it lands: nothing behind the box hears of it
}

void DialogLayer::ccTouchMoved(Touch* touch) {
    if (pressed_ >= 0 && buttonAt(touch->getLocation()) != pressed_) press(-1);
}

void DialogLayer::ccTouchEnded(Touch* touch) {
    const int button = pressed_;
    press(-1);
    if (button >= 0 && buttonAt(touch->getLocation()) == button) choose(button);
}

void DialogLayer::ccTouchCancelled(Touch*) {
    press(-1);
}

}  // namespace engine
