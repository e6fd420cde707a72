// SpriteFrameCache: the frames of every loaded sprite sheet, by frame name.
//
// A sheet is a property list with "frames" (name → frame description) and "metadata"
// ("format", "textureFileName"). Formats:
//   0: x, y, width, height, offsetX, offsetY, originalWidth, originalHeight (numbers);
//   1: frame "{{x,y},{w,h}}", offset "{x,y}", sourceSize "{w,h}";
//   2: as 1, plus rotated (boolean).
// Without metadata the format is 0. The texture is "textureFileName" next to the sheet, or
// the sheet's own name with ".png" for its extension.
//
// A name that is already in the cache keeps its first frame: sheets that share a picture
// draw it identically, and a sprite that shows a frame never sees it replaced. The cache
// holds one reference to each frame; removeUnusedSpriteFrames() drops the frames nothing
// else holds, which is how pages free the pictures they no longer show. Loading a sheet again
// after that adds its dropped frames anew.
#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class PlistValue;

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // The frames of the sheet `plist` (a resource name or full path) with its own texture, or
    // with the given one. False, with the failure logged, when the sheet or texture is
    // missing or malformed; frames added before a bad entry stay.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // The frames of an already parsed sheet; false when it is not a sheet of a known format.
    bool addSpriteFramesWithDictionary(const PlistValue& sheet, Texture2D* texture,
                                       const std::string& origin = "sheet");

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames();
    size_t size() const { return frames_.size(); }

    // The texture file a sheet names (see above), as a full path; "" when it is not found.
    static std::string textureFileOf(const PlistValue& sheet, const std::string& plistFullPath);

private:
    SpriteFrameCache() = default;

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
