// Sheet loading with "png1" trimmed frames and design positions.
#include "ZqPositionsOfPlist.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "ZqHookClass.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PropertyList.h"
#include "morvane_log.h"

namespace {

// The diagnostic texts, GBK bytes.
// "■■■■ 不支持 plist 格式 format==3, " + sheet + "■■■■" (format 3 sheets are not supported)
constexpr const char* kFormat3 =
    "\xA1\xF6\xA1\xF6\xA1\xF6\xA1\xF6 \xB2\xBB\xD6\xA7\xB3\xD6 plist \xB8\xF1\xCA\xBD format==3, "
    "%s\xA1\xF6\xA1\xF6\xA1\xF6\xA1\xF6";
// "ERROR：■■■■相同SpriteName，不同的plist。sprite1 " + frame + ", plist1 " + sheet + ", plist2 " +
// other sheet (the same frame name in two different sheets)
constexpr const char* kFrameInTwoSheets =
    "ERROR\xA3\xBA\xA1\xF6\xA1\xF6\xA1\xF6\xA1\xF6\xCF\xE0\xCD\xACSpriteName\xA3\xAC\xB2\xBB\xCD"
    "\xAC\xB5\xC4plist\xA1\xA3sprite1 %s, plist1 %s, plist2 %s";

// The numbers of a sheet's geometry strings, in order: "{{x,y},{w,h}}", "{x,y}", "{w,h}".
std::vector<float> numbersOf(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        float v = std::strtof(p, &end);
        if (end != p) {
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

engine::Rect parseRect(const engine::PlistValue& v) {
    std::vector<float> n = numbersOf(v.asString());
    return n.size() >= 4 ? engine::Rect(n[0], n[1], n[2], n[3]) : engine::Rect();
}

engine::Vec2 parsePoint(const engine::PlistValue& v) {
    std::vector<float> n = numbersOf(v.asString());
    return n.size() >= 2 ? engine::Vec2(n[0], n[1]) : engine::Vec2();
}

engine::Size parseSize(const engine::PlistValue& v) {
    engine::Vec2 p = parsePoint(v);
    return {p.x, p.y};
}

}  // namespace

ZqPositionsOfPlist* ZqPositionsOfPlist::shareZqPositionsOfPlist() {
    static ZqPositionsOfPlist instance;
    return &instance;
}

void ZqPositionsOfPlist::addPlist(const char* plistName) {
    if (!plistName || loadedPlists_.count(plistName)) return;
    std::string path = engine::FileUtils::instance().fullPathForFilename(plistName);
    if (path.empty()) return;
    engine::PlistValue sheet = engine::PropertyList::parseFile(path);
    std::string texturePath = engine::SpriteFrameCache::textureFileOf(sheet, path);
    engine::Texture2D* texture =
        texturePath.empty() ? nullptr : engine::TextureCache::instance().addImage(texturePath);
    if (!texture) return;
    if (!exitHookSet_) {
        zq_atexit(&ZqPositionsOfPlist::releaseFrames, this);
        exitHookSet_ = true;
    }
    engine::SpriteFrameCache::instance().addSpriteFramesWithDictionary(sheet, texture);
    loadedPlists_.insert(plistName);
    addPng1s(plistName, sheet, texture);
}

void ZqPositionsOfPlist::addPng1s(const char* plistName, const engine::PlistValue& sheet,
                                  engine::Texture2D* texture) {
    const engine::PlistValue& metadata = sheet["metadata"];
    int format = metadata.empty() ? 0 : metadata["format"].asInt();
    if (format > 3) {
        // The library's assertion box; the frames of an unknown format cannot be read.
        zq_msg_utf8("Assert error", "file: %s\nfunction: %s\nline: %d", __FILE__, "addPng1s", 1927);
        return;
    }
    if (format == 3) {
        zq_msg_gbk("", kFormat3, plistName);
        __zq_end_program();
        return;
    }
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    for (const auto& [name, d] : sheet["frames"].dict()) {
        std::string name1 = name + "1";
        engine::Rect rect;
        bool rotated = false;
        engine::Size untrimmed;
        engine::Vec2 offset;
        if (format == 0) {
            rect = {d["x"].asFloat(), d["y"].asFloat(), d["width"].asFloat(),
                    d["height"].asFloat()};
            // Taken absolute as floats: the absolute value of the lowest int is no int.
            untrimmed = {std::fabs(static_cast<float>(d["originalWidth"].asInt())),
                         std::fabs(static_cast<float>(d["originalHeight"].asInt()))};
            offset = {d["offsetX"].asFloat(), d["offsetY"].asFloat()};
        } else {
            rect = parseRect(d["frame"]);
            offset = parsePoint(d["offset"]);
            untrimmed = parseSize(d["sourceSize"]);
            rotated = format == 2 && d["rotated"].asBool();
        }

        engine::RefPtr<engine::SpriteFrame> trimmed =
            engine::SpriteFrame::create(texture, rect, rotated, engine::Vec2(), rect.size);
        cache.addSpriteFrame(trimmed, name1);
        // The cache keeps a frame it already has (a sheet loaded again); hold the same one so
        // that the reference count tells whether anybody else uses it.
        if (engine::SpriteFrame* kept = cache.spriteFrameByName(name1)) trimmed = kept;
        frames_[name1] = trimmed;
        engine::SpriteFrame* ordinary = cache.spriteFrameByName(name);
        frames_[name] = ordinary;

        engine::Vec2 centre(untrimmed.width * 0.5f, untrimmed.height * 0.5f);
        points_[name] = centre;
        points_[name1] = centre + offset;
        sizes_[name] = ordinary ? ordinary->getOriginalSize() : untrimmed;
        sizes_[name1] = trimmed->getOriginalSize();

        if (frameNameToPlistCheck_ &&
            (!noteFrameSheet(name, plistName) || !noteFrameSheet(name1, plistName))) {
            return;
        }
    }
}

bool ZqPositionsOfPlist::noteFrameSheet(const std::string& name, const char* plistName) {
    auto [it, added] = frameToPlist_.emplace(name, plistName);
    if (added || it->second == plistName) return true;
    zq_msg_gbk("", kFrameInTwoSheets, name.c_str(), plistName, it->second.c_str());
    __zq_end_program();
    return false;
}

void ZqPositionsOfPlist::releaseFrames(void* registry) {
    auto* self = static_cast<ZqPositionsOfPlist*>(registry);
    self->frames_.clear();
    self->loadedPlists_.clear();
    // Hooks run once; a later load (a new engine run) registers again.
    self->exitHookSet_ = false;
}

void ZqPositionsOfPlist::removeUnusedFrames() {
    bool removed = false;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // Two references: this registry's and the engine frame cache's; any more is a user.
        if (!it->second || it->second->referenceCount() == 2) {
            it = frames_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed) loadedPlists_.clear();
    engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
}

engine::Vec2 ZqPositionsOfPlist::pointOf(const std::string& name) const {
    auto it = points_.find(name);
    return it == points_.end() ? engine::Vec2() : it->second;
}

engine::Size ZqPositionsOfPlist::sizeOf(const std::string& name) const {
    auto it = sizes_.find(name);
    return it == sizes_.end() ? engine::Size() : it->second;
}

engine::SpriteFrame* ZqPositionsOfPlist::frameOf(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}
