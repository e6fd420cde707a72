// TextureCache: one texture per image file, shared by every sprite, frame and label that
// draws from it. Keys are the resolved full paths, so two names of one file share a texture.
// The cache holds one reference to each texture; removeUnusedTextures() drops the textures
// nothing else holds (pages call it through the frame cache when they change).
#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
public:
    static TextureCache& instance();

    // The texture of the image file `path` (a resource name or a full path), loaded on first
    // use in the default pixel format. Null, with the failure logged, when it cannot be loaded.
    Texture2D* addImage(const std::string& path);
    // A texture made from an image under a key of the caller's choice (replaces an older one).
    Texture2D* addImage(const Image* image, const std::string& key);
    // The cached texture for a path, or null; never loads.
    Texture2D* textureForKey(const std::string& path) const;

    void removeTexture(const Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    size_t size() const { return textures_.size(); }
    // GPU bytes of all cached textures, from their sizes and pixel formats.
    size_t memoryBytes() const;
    // The same for the textures stored in one pixel format.
    size_t memoryBytes(PixelFormat format) const;

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
