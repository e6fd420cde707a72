// Screen capture, the share message and the share sheet.
#include "morvane_share.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "morvane_layout.h"
#include "morvane_log.h"
#include "morvane_platform.h"
#include "morvane_text.h"

namespace {

// Reads the drawn frame back as an image or a sprite, and builds the message and picture for the
// platform's share sheet. The screen-sharing calls capture through zq_screen_image and end in
// zq_platform_share_image, which saves the picture and opens the sheet. Both captures rely on
// readFrame, where an empty result means no frame. The registered name and link live in one static
// record and must be set before a message can be built.
struct ShareTexts {
    std::string gameName, storeAddress, message;
};

ShareTexts& texts() {
    static ShareTexts t;
    return t;
}

// Host names of the other platform's app store.
constexpr const char* kOtherStoreHosts[] = {"itunes.apple.com", "apps.apple.com"};

// The frame buffer as w × h RGBA bytes, top row first; empty when there is nothing to read.
std::vector<uint8_t> readFrame(int& w, int& h) {
    const engine::Size size = zq_screen_winsize();
    w = static_cast<int>(size.width);
    h = static_cast<int>(size.height);
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (!renderer || w <= 0 || h <= 0) return {};
    std::vector<uint8_t> px = renderer->readPixels(0, 0, w, h);
    // The swaps below and the callers count on exactly four bytes per pixel, so a read of another
    // length is treated as no frame.
    if (px.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return {};
    // GL rows run bottom to top; swapping pairs keeps an odd frame's middle row in place.
    const size_t stride = static_cast<size_t>(w) * 4;
    // With h = 5, i takes 0 and 1: rows 0 and 4 change places, then rows 1 and 3, and row 2 stays.
    // A frame of one row needs no swap.
    for (int i = 0; i < h / 2; ++i) {
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(i * stride),
                         px.begin() + static_cast<std::ptrdiff_t>((i + 1) * stride),
                         px.begin() + static_cast<std::ptrdiff_t>((h - 1 - i) * stride));
    }
    return px;
}

// Building a std::string from a null pointer is undefined, so null is turned into an empty text
// here.
std::string orEmpty(const char* text) {
    return text ? text : "";
}

}  // namespace

void zq_set_share_url_android(const std::string& gameName, const std::string& storeAddress) {
    for (const char* host : kOtherStoreHosts) {
        if (storeAddress.find(host) != std::string::npos) {
            zq_msg_utf8("ERROR", "can't use app store on play store.");
            // One match is enough; stopping here keeps the message from appearing twice for an
            // address that contains both names.
            break;
        }
    }
    texts().gameName = gameName;
    texts().storeAddress = storeAddress;
}

void zq_set_share_url_iphone(const std::string&, const std::string&) {}

const std::string& zq_get_share_url() {
    return texts().storeAddress;
}

const std::string& zq_get_share_game_name() {
    return texts().gameName;
}

// The built text stays in the shared record, so a call with missing texts returns the last good
// message, or an empty one if there has been none.
std::string zq_get_share_msg() {
    ShareTexts& t = texts();
    if (!t.gameName.empty() && !t.storeAddress.empty()) {
        t.message = "Check out " + t.gameName + " on Google Play! " + t.storeAddress;
    } else {
        const char* missing =
            "please call zq_set_share_url_android() or zq_set_share_url_iphone() first.";
        // The text is also passed as the argument of "%s", so that it is not itself read as a
        // format.
        zq_msg_utf8(missing, "%s", missing);
    }
    return t.message;
}

void zq_share_image_utf8(const char*, engine::Image* image) {
    // The share texts come from the game's configuration call-back, which the platform runs
    // before it shares: it must have run before the message is read, or the first share of a
    // session would carry the texts' warning instead of the game's message.
    call_zq_callback();
    zq_platform_share_image(zq_get_share_msg(), image);
}

void zq_share_image_gbk(const char* text, engine::Image* image) {
    zq_share_image_utf8(zq_gbk_to_utf8(orEmpty(text)).c_str(), image);
}

void zq_share_screen_utf8(const char* text) {
    // The capture is an argument, so the frame is read before any of the sharing steps run.
    // Without a frame the image is null and only the message is shared.
    zq_share_image_utf8(orEmpty(text).c_str(), zq_screen_image());
}

void zq_share_screen_gbk(const char* text) {
    zq_share_image_gbk(orEmpty(text).c_str(), zq_screen_image());
}

void zq_platform_share_image(const std::string& message, engine::Image* image) {
    call_zq_callback();
    bool ok = false;
    const std::wstring path = zq_platform_getSDCardPath(L"share.png", &ok);
    // A path whose picture could not be written must not reach the share sheet.
    const bool saved = ok && image && image->saveToFile(zq_wchar_to_utf8(path), false);
    const std::wstring wideMessage = zq_utf8_to_wchar(message);
    // The path is a local variable, so the pointer handed over is valid only during this call.
    __zq_platform_do_share(wideMessage, saved ? &path : nullptr);
}

engine::Image* zq_screen_image() {
    int w = 0, h = 0;
    const std::vector<uint8_t> px = readFrame(w, h);
    if (px.empty()) return nullptr;
    auto* image = new engine::Image;
    return engine::autoreleasedIf(image, image->initWithRawData(px.data(), w, h, true));
}

engine::Sprite* zq_screen_sprite() {
    int w = 0, h = 0;
    const std::vector<uint8_t> px = readFrame(w, h);
    if (px.empty()) return nullptr;
    engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D);
    texture->release();
    const engine::Size size(static_cast<float>(w), static_cast<float>(h));
    if (!texture->initWithData(px.data(), engine::PixelFormat::RGBA8888, w, h, size)) {
        return nullptr;
    }
    engine::Sprite* sprite = engine::Sprite::createWithTexture(
        texture.get(), engine::Rect(0, 0, size.width, size.height));
    if (!sprite) return nullptr;
    // The frame is centred on the design and drawn at the view's scale: one frame pixel is
    // 1 / scale design points, also where bars frame the design.
    // (A frame was read, so there is a view.)
    sprite->setPosition(zq_view_mm_relate(0, 0));
    sprite->setScale(1.f / engine::Director::getInstance()->getOpenGLView()->getScaleX());
    return sprite;
}
