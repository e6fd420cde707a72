// The texture cache.
#include "engine/render/TextureCache.h"

#include <filesystem>

#include "engine/render/Image.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

// A path that resolves to no file comes back unchanged, which lets a texture stored under a
// made-up key be found by that same name.
std::string TextureCache::keyFor(const std::string& path) const {
    const std::string full = FileUtils::instance().fullPathForFilename(path);
    if (full.empty()) return path;
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(full, ec);
    // The error_code overload reports failure without throwing; the uncanonicalised full path then
    // serves as the key.
    return ec ? full : canonical.string();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string key = keyFor(path);
    // Looked up before the file check, so an entry whose key names no file is still returned.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    if (FileUtils::instance().fullPathForFilename(path).empty()) {
        logWrite(LogPriority::Error, "render", "image not found: " + path);
        return nullptr;
    }
    RefPtr<Image> image(new Image);
    // The RefPtr holds its own reference, so dropping the creation one leaves it sole owner and
    // the early returns below free the image.
    image->release();
    if (!image->initWithPngFile(key)) return nullptr;
    RefPtr<Texture2D> texture(new Texture2D);
    texture->release();
    // The image was loaded for this texture alone.
    if (!texture->initWithImageInPlace(image.get())) {
        logWrite(LogPriority::Error, "render", "cannot make a texture of " + path);
        return nullptr;
    }
    textures_[key] = texture;
    // The caller gets a borrowed pointer: unless it retains the texture, removeUnusedTextures()
    // may destroy it.
    return texture.get();
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
    RefPtr<Texture2D> texture(new Texture2D);
    texture->release();
    if (!texture->initWithImage(image)) return nullptr;
    // Reached only on success, so a failed upload leaves any older entry in place.
    textures_[key] = texture;
    return texture.get();
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    const auto it = textures_.find(keyFor(path));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(const Texture2D* texture) {
    std::erase_if(textures_,
                  [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(keyFor(path));
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference.
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

size_t TextureCache::memoryBytes() const {
    return memoryBytes(PixelFormat::RGBA8888) + memoryBytes(PixelFormat::RGB565) +
           memoryBytes(PixelFormat::RGBA4444);
}

// Counts from dimensions, so textures made without a GL context add bytes here though not to
// Texture2D::liveBytes(). A 1024x512 RGBA4444 texture counts 1024 * 512 * 2 = 1048576.
size_t TextureCache::memoryBytes(PixelFormat format) const {
    size_t bytes = 0;
    for (const auto& [key, tex] : textures_) {
        if (tex->pixelFormat() != format) continue;
        bytes += static_cast<size_t>(tex->pixelsWide()) * static_cast<size_t>(tex->pixelsHigh()) *
                 static_cast<size_t>(Texture2D::bytesPerPixel(format));
    }
    return bytes;
}

}  // namespace engine
