// Sprite-sheet loading.
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/PropertyList.h"

namespace engine {

namespace {

// Turns property-list sheets into sprite frames held by name in frames_. The
// addSpriteFramesWithFile overloads differ in where the texture comes from: found through
// textureFileOf(), handed in, or loaded from a given file. They all end in
// addSpriteFramesWithDictionary(), which reads each entry in the sheet's format and stores the
// frame through addSpriteFrame(), the one place that inserts into the map. The texture must exist
// before that step, since each frame is created over it.
constexpr const char* kTag = "frames";

// The numbers of a "{{1,2},{3,4}}" or "{1,2}" string; empty when the count is not `want`.
std::vector<float> numbers(const std::string& text, size_t want) {
    // Braces, commas and spaces are skipped as separators without checking how they nest, so
    // "{{2,4},{64,32}}" gives 2, 4, 64, 32. Any other character makes the whole string malformed.
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            out.push_back(std::strtof(p, &end));
            // A lone sign or dot starts like a number but strtof consumes nothing; without this
            // return, p would never advance and the loop would not end.
            if (end == p) return {};
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
        } else {
            return {};
        }
    }
    return out.size() == want ? out : std::vector<float>{};
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

// Builds the path beside the sheet: "ui/cards.plist" without a texture name gives "ui/cards.png",
// and with the name "deck.png" gives "ui/deck.png". The error_code overload reports a failed file
// check as false instead of throwing.
std::string SpriteFrameCache::textureFileOf(const PlistValue& sheet,
                                            const std::string& plistFullPath) {
    namespace fs = std::filesystem;
    const std::string named = sheet["metadata"]["textureFileName"].asString();
    fs::path candidate = named.empty() ? fs::path(plistFullPath).replace_extension(".png")
                                       : fs::path(plistFullPath).parent_path() / named;
    std::error_code ec;
    return fs::is_regular_file(candidate, ec) ? candidate.string() : std::string();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string full = FileUtils::instance().fullPathForFilename(plist);
    if (full.empty()) {
        logWrite(LogPriority::Error, kTag, "sprite sheet not found: " + plist);
        return false;
    }
    const PlistValue sheet = PropertyList::parseFile(full);
    if (sheet.empty()) return false;
    const std::string textureFile = textureFileOf(sheet, full);
    Texture2D* texture =
        textureFile.empty() ? nullptr : TextureCache::instance().addImage(textureFile);
    if (!texture) {
        logWrite(LogPriority::Error, kTag, "no texture for sprite sheet " + plist);
        return false;
    }
    return addSpriteFramesWithDictionary(sheet, texture, plist);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        logWrite(LogPriority::Error, kTag, "no texture given for sprite sheet " + plist);
        return false;
    }
    const std::string full = FileUtils::instance().fullPathForFilename(plist);
    if (full.empty()) {
        logWrite(LogPriority::Error, kTag, "sprite sheet not found: " + plist);
        return false;
    }
    const PlistValue sheet = PropertyList::parseFile(full);
    return !sheet.empty() && addSpriteFramesWithDictionary(sheet, texture, plist);
}

// The texture is loaded before the sheet is looked up, so a sheet that turns out to be missing is
// reported only after that load.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    Texture2D* texture = TextureCache::instance().addImage(textureFile);
    if (!texture) {
        logWrite(LogPriority::Error, kTag,
                 "no texture " + textureFile + " for sprite sheet " + plist);
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const PlistValue& sheet, Texture2D* texture,
                                                     const std::string& origin) {
    const PlistValue& frames = sheet["frames"];
    const int format = sheet["metadata"]["format"].asInt();
    // Checked before the loop, so a sheet refused here adds no frame at all.
    if (!texture || !frames.isDict() || format < 0 || format > 2) {
        logWrite(LogPriority::Error, kTag,
                 origin + ": not a sprite sheet of format 0, 1 or 2 (format " +
                     std::to_string(format) + ")");
        return false;
    }
    bool ok = true;
    for (const auto& [name, d] : frames.dict()) {
        // Skipped before the entry is read, so a malformed entry under a known name neither logs
        // nor turns the result false. Loading the sheet with another texture leaves the frames
        // already present on their old one.
        if (frames_.count(name)) continue;
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        if (format == 0) {
            rect = Rect(d["x"].asFloat(), d["y"].asFloat(), d["width"].asFloat(),
                        d["height"].asFloat());
            offset = Vec2(d["offsetX"].asFloat(), d["offsetY"].asFloat());
            // The original size is read as whole numbers and its sign dropped: -120 becomes 120.
            // The rect and offset keep their signs and fractions.
            original = Size(std::abs(static_cast<float>(d["originalWidth"].asInt())),
                            std::abs(static_cast<float>(d["originalHeight"].asInt())));
        } else {
            const auto r = numbers(d["frame"].asString(), 4);
            const auto o = numbers(d["offset"].asString(), 2);
            const auto s = numbers(d["sourceSize"].asString(), 2);
            // One bad entry makes the result false, but the loop goes on, so the good entries
            // after it are still added.
            if (r.empty() || o.empty() || s.empty()) {
                logWrite(LogPriority::Error, kTag,
                         origin + ": frame \"" + name + "\" has a malformed rect, offset or size");
                ok = false;
                continue;
            }
            rect = Rect(r[0], r[1], r[2], r[3]);
            offset = Vec2(o[0], o[1]);
            original = Size(s[0], s[1]);
            // A "rotated" key in a format 1 sheet is ignored.
            rotated = format == 2 && d["rotated"].asBool();
        }
        addSpriteFrame(SpriteFrame::create(texture, rect, rotated, offset, original), name);
    }
    return ok;
}

// Replaces a frame already stored under the name, unlike sheet loading, which checks for the name
// first. Null is ignored, so every entry in frames_ holds a frame and removeUnusedSpriteFrames()
// can dereference it unchecked.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    const auto it = frames_.find(name);
    // The pointer carries no reference for the caller; one who keeps it past a removal from the
    // cache must hold a reference of its own.
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of 1 is the map's own RefPtr, so erasing the entry releases the last reference.
    std::erase_if(frames_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
}

}  // namespace engine
