// Renderer: the one OpenGL ES 2.0 drawing path of the engine.
//
// A frame: the Director calls beginFrame() (counters reset, screen cleared to the clear colour),
// the visit of the running scene calls drawQuads() from each node's draw(), and endFrame()
// flushes what is left. Nodes hand over quads in world points (design space, y up); the
// renderer maps points to framebuffer pixels through the viewport the host sets from the GL
// view (scale and origin of the design area after the resolution policy).
//
// Batching: consecutive quads with the same batch key are merged into one draw call. The key
// is (texture, blend function, shader, scissor state): each of these is GL state that must
// change between two draw calls, so anything that changes one of them flushes the batch. A
// batch holds at most kMaxQuadsPerBatch quads because indices are 16-bit (4 vertices a quad,
// 65536 vertices), so a longer run of one texture costs one more draw call per 16384 quads.
//
// Colours are premultiplied by their alpha when they come from PNG images (Texture2D does
// this on upload), which is why the normal blend function is (one, one minus source alpha).
//
// The renderer needs a current GL ES 2.0 context for its whole life (the hosts create one
// before it and destroy it after). Everything runs on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Image;
class Texture2D;

// Source and destination factors, as GL enum values (particle descriptions store them so).
struct BlendFunc {
    uint32_t src = 1;       // GL_ONE
    uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;

    // For premultiplied colours: the default of sprites whose texture came from a PNG.
    static constexpr BlendFunc normal() { return {1, 0x0303}; }
    // For straight (non-premultiplied) colours.
    static constexpr BlendFunc alphaNonPremultiplied() { return {0x0302, 0x0303}; }
    // "Source alpha, one": glows and sparks add light to what is below.
    static constexpr BlendFunc additive() { return {0x0302, 1}; }
    // Overwrites the destination.
    static constexpr BlendFunc opaque() { return {1, 0}; }
};

struct Vertex {
    Vec2 position;  // world points
    Vec2 uv;        // texture coordinates, (0, 0) the top-left texel of the texture
    Color4B color;  // multiplies the texel (or is the colour of an untextured quad)
};

// The four corners of a quad; bl/br/tl/tr as seen before any rotation.
struct Quad {
    Vertex bl, br, tl, tr;
};

enum class ShaderKind {
    TextureColor,  // texel × vertex colour
    Color,         // vertex colour only
};

struct FrameStats {
    size_t drawCalls = 0;
    size_t quads = 0;
};

class Renderer {
public:
    static constexpr size_t kMaxQuadsPerBatch = 16384;

    // Compiles the shaders and creates the buffers in the current context; check valid().
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool valid() const { return programs_[0] != 0 && programs_[1] != 0; }

    // framebuffer: its size in pixels. A world point p lands on pixel origin + p × scale.
    void setViewport(Size framebufferPixels, Vec2 scale, Vec2 originPixels);
    Size framebufferSize() const { return framebuffer_; }
    Vec2 scale() const { return scale_; }
    Vec2 origin() const { return origin_; }

    void setClearColor(Color4B c) { clearColor_ = c; }
    Color4B clearColor() const { return clearColor_; }

    // Starts a frame: counters to zero, scissor off, the whole framebuffer cleared.
    void beginFrame();
    // Flushes the last batch and publishes this frame's counters as lastFrame().
    void endFrame();
    // Fills the whole framebuffer (ignoring the scissor) after flushing pending quads.
    void clear(Color4B c);

    // Queues quads. A null texture draws them with the colour shader.
    void drawQuads(const Quad* quads, size_t count, Texture2D* texture, BlendFunc blend);
    void drawQuad(const Quad& q, Texture2D* texture, BlendFunc blend) {
        drawQuads(&q, 1, texture, blend);
    }
    // Submits the pending batch now.
    void flush();

    // Scissor in world points; the rect is mapped through the viewport to pixels.
    void setScissorEnabled(bool on);
    void setScissorInPoints(const Rect& r);
    bool scissorEnabled() const { return scissorOn_; }

    // Counters of the frame in progress, and of the last finished frame.
    const FrameStats& frameStats() const { return current_; }
    const FrameStats& lastFrame() const { return last_; }

    // The framebuffer rows from (x, y), GL order (bottom row first), RGBA bytes. Flushes
    // pending quads first.
    std::vector<uint8_t> readPixels(int x, int y, int w, int h);
    // The whole framebuffer as an image, top row first.
    RefPtr<Image> captureFrame();

private:
    struct BatchKey {
        Texture2D* texture = nullptr;
        BlendFunc blend;
        ShaderKind shader = ShaderKind::TextureColor;
        bool operator==(const BatchKey&) const = default;
    };

    void applyScissor();
    void bindKey(const BatchKey& key);
    void applyProjection(size_t program);

    uint32_t programs_[2] = {0, 0};
    int projectionLocation_[2] = {-1, -1};
    int samplerLocation_ = -1;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;

    Size framebuffer_{1, 1};
    Vec2 scale_{1, 1};
    Vec2 origin_;
    Color4B clearColor_{0, 0, 0, 255};

    std::vector<Vertex> pending_;
    BatchKey pendingKey_;
    RefPtr<Texture2D> pendingTexture_;  // keeps a texture alive until its quads are drawn

    bool scissorOn_ = false;
    Rect scissor_;
    bool scissorDirty_ = true;

    // What is bound in GL, so that unchanged state is not set again.
    uint32_t boundProgram_ = 0;
    static constexpr uint32_t kNoTexture = ~0u;  // matches no texture name
    uint32_t boundTexture_ = kNoTexture;
    BlendFunc boundBlend_{0, 0};
    bool projectionDirty_[2] = {true, true};

    FrameStats current_;
    FrameStats last_;
};

}  // namespace engine
