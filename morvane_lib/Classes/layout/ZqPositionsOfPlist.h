// ZqPositionsOfPlist: sprite sheets as layout.
//
// The artists lay every page out on full-screen layers of the design resolution and export each
// element as a picture of the full design size; the sheet packer trims the transparent margins
// and stores, per frame, the trimmed rectangle, the offset of its centre from the centre of the
// untrimmed picture and the untrimmed size. Loading a sheet here turns that back into layout:
// for every frame K ("p1-06.png") a second frame K1 = K + "1" ("p1-06.png1") is the trimmed
// picture alone, and the centre of that picture in the untrimmed picture (y up) is kept as the
// element's design position. Pages place an element at zq_pos(zq_point_of(K1)).
//
// Frames of loaded sheets stay in the engine's sprite-frame cache until removeUnusedFrames()
// finds that only this registry and that cache hold them (every page change calls it); the
// positions and sizes are never forgotten, so zq_point_of keeps answering for dropped sheets.
// At engine shutdown (an exit hook) the registry lets go of every frame while the GL context
// that owns their textures still exists. One process-wide instance; main thread only.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {
class PlistValue;
class SpriteFrame;
class Texture2D;
}  // namespace engine

class ZqPositionsOfPlist {
public:
    static ZqPositionsOfPlist* shareZqPositionsOfPlist();

    // Loads the sheet (a resource name) with its texture, unless it is loaded already. A sheet
    // whose texture cannot be loaded stays unloaded, silently.
    void addPlist(const char* plistName);
    // Adds the trimmed frames, positions and sizes of one parsed sheet whose ordinary frames
    // are already in the engine's sprite-frame cache.
    void addPng1s(const char* plistName, const engine::PlistValue& sheet,
                  engine::Texture2D* texture);
    // Drops the frames that nothing but this registry and the engine's frame cache holds; the
    // sheets that lost frames are loaded again on their next addPlist.
    void removeUnusedFrames();

    // The design position / size of a frame (K or K1), or zero when no loaded sheet had it.
    engine::Vec2 pointOf(const std::string& name) const;
    engine::Size sizeOf(const std::string& name) const;
    // The frame of that name that this registry holds, or null.
    engine::SpriteFrame* frameOf(const std::string& name) const;
    bool isLoaded(const std::string& plistName) const {
        return loadedPlists_.count(plistName) != 0;
    }

    // Whether a frame name defined by two sheets ends the program (on at start).
    void setFrameNameToPlistCheck(bool on) { frameNameToPlistCheck_ = on; }

private:
    ZqPositionsOfPlist() = default;
    // False, after the fatal message, when `name` was first defined by another sheet.
    bool noteFrameSheet(const std::string& name, const char* plistName);
    // The exit hook: forgets the frames and which sheets are loaded.
    static void releaseFrames(void* registry);

    std::map<std::string, engine::RefPtr<engine::SpriteFrame>> frames_;
    std::map<std::string, engine::Vec2> points_;
    std::map<std::string, engine::Size> sizes_;
    std::map<std::string, std::string> frameToPlist_;
    std::set<std::string> loadedPlists_;
    bool frameNameToPlistCheck_ = true;
    bool exitHookSet_ = false;
};
