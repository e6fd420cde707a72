// Renderer: the one OpenGL ES 2.0 drawing path of the engine.
//
// A frame: the Director calls beginFrame() (counters reset, screen cleared to the clear colour),
// the visit of the running scene calls drawQuads() from each node's draw(), and endFrame()
// flushes what is left. Nodes hand over quads in world points (design space, y up); the
// renderer maps points to framebuffer pixels through the viewport the host sets from the GL
// view (scale and origin of the design area after the resolution policy). Vertices land on a
// grid of a sixteenth of a pixel, the coarsest that GL ES 2.0 allows a rasteriser, so that every
// driver (Mesa's in the desktop hosts, SwiftShader's under the browser) draws a sprite at a
// fractional position on the same pixels; the vertex shader rounds them.
//
// Batching: consecutive quads with the same batch key are merged into one draw call. The key
// is (texture, blend function, shader, scissor state): each of these is GL state that must
// change between two draw calls, so a quad whose key differs from the pending batch's flushes
// it. The scissor is part of the key and compared when the next quad arrives, not when it is
// set: a clip pushed and popped around nothing, or a rect set and set back, costs no draw call.
// A batch holds at most kMaxQuadsPerBatch quads because indices are 16-bit (4 vertices a quad,
// 65536 vertices), so a longer run of one texture costs one more draw call per 16384 quads.
//
// Counters: each frame counts its draw calls and quads, every draw call by what ended its
// batch (FlushCause), and the time its GL calls took. For checking the batcher against the order a
// scene draws in, the renderer can also record every drawQuads call with the state it came in
// (setRecordingDrawOrder); countStateRuns() of that record is the fewest draw calls the order
// allows.
//
// Colours are premultiplied by their alpha when they come from PNG images (Texture2D does
// this on upload), which is why the normal blend function is (one, one minus source alpha).
//
// The renderer needs a current GL ES 2.0 context for its whole life (the hosts create one
// before it and destroy it after). Everything runs on the main thread.
#pragma once

#include <array>
#include <chrono>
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

// What ended a batch. The first four are a change of the batch key in the next quad (when
// several change at once, the first of them in this order); the others are the buffer limit,
// an explicit flush (flush(), clear(), readPixels(), a new viewport) and the end of the frame.
enum class FlushCause : uint8_t { Shader, Texture, Blend, Scissor, Full, Request, FrameEnd };
inline constexpr size_t kFlushCauseCount = 7;

struct FrameStats {
    size_t drawCalls = 0;
    size_t quads = 0;
    // Draw calls by the cause that ended their batch; they add up to drawCalls.
    std::array<size_t, kFlushCauseCount> flushes{};
    // Time spent in the GL calls that hand the frame to the driver (clears, vertex uploads, draw
    // calls, the final flush): what the frame costs on the CPU beyond building its batches.
    // With a software driver this includes the vertex work the driver does as it is called.
    std::chrono::steady_clock::duration submitTime{};
    size_t flushesFor(FlushCause c) const { return flushes[static_cast<size_t>(c)]; }
};

// One drawQuads call as it reached the renderer, with the state it was to be drawn in. The
// texture is for telling textures apart only: it may be gone once the frame is over.
struct DrawRecord {
    const Texture2D* texture = nullptr;
    BlendFunc blend;
    ShaderKind shader = ShaderKind::TextureColor;
    bool scissorOn = false;
    Rect scissor;  // meaningful while scissorOn
    size_t quads = 0;
};

// The number of maximal runs of consecutive records that share texture, blend, shader and
// scissor state (on or off, and the rect while on): the fewest draw calls that draw the
// records in their order, when no run exceeds a batch.
size_t countStateRuns(const std::vector<DrawRecord>& order);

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
    // Quads draw only inside `shown` (whole pixels, y up; empty: the whole framebuffer): what
    // lies beyond it stays the clear colour, the bars of a view that does not fill its frame.
    void setViewport(Size framebufferPixels, Vec2 scale, Vec2 originPixels, Rect shown = {});
    Size framebufferSize() const { return framebuffer_; }
    Vec2 scale() const { return scale_; }
    Vec2 origin() const { return origin_; }
    Rect shownPixels() const { return shown_; }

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

    // Scissor in world points; the rect is mapped through the viewport to pixels. Both apply
    // to the quads queued after them.
    void setScissorEnabled(bool on) { scissorOn_ = on; }
    void setScissorInPoints(const Rect& r) { scissor_ = r; }
    bool scissorEnabled() const { return scissorOn_; }

    // Counters of the frame in progress, and of the last finished frame.
    const FrameStats& frameStats() const { return current_; }
    const FrameStats& lastFrame() const { return last_; }

    // While on, every drawQuads call of a frame is recorded; drawOrder() holds the frame in
    // progress, or the last one after endFrame(). Off by default: it costs a record a call.
    void setRecordingDrawOrder(bool on);
    const std::vector<DrawRecord>& drawOrder() const { return drawOrder_; }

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
        bool scissorOn = false;
        Rect scissor;  // zero while the scissor is off, so that keys without one compare equal
        bool operator==(const BatchKey&) const = default;
    };

    // Which part of the key differs first, as the cause of the flush it forces.
    static FlushCause changeBetween(const BatchKey& a, const BatchKey& b);
    void submit(FlushCause cause);
    void applyScissor(const BatchKey& key);
    void applyViewport();
    void bindKey(const BatchKey& key);
    void applyProjection(size_t program);

    uint32_t programs_[2] = {0, 0};
    int toPixelsLocation_[2] = {-1, -1};
    int toClipLocation_[2] = {-1, -1};
    int samplerLocation_ = -1;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;

    Size framebuffer_{1, 1};
    Vec2 scale_{1, 1};
    Vec2 origin_;
    Rect shown_{0, 0, 1, 1};
    Color4B clearColor_{0, 0, 0, 255};

    std::vector<Vertex> pending_;
    BatchKey pendingKey_;
    RefPtr<Texture2D> pendingTexture_;  // keeps a texture alive until its quads are drawn

    // The scissor asked for by the caller; the pending batch carries the one it is drawn with.
    bool scissorOn_ = false;
    Rect scissor_;
    // The scissor set in GL; dirty when GL's may differ (a new frame, clear, a new viewport).
    bool boundScissorOn_ = false;
    Rect boundScissor_;
    bool scissorDirty_ = true;

    // What is bound in GL, so that unchanged state is not set again.
    uint32_t boundProgram_ = 0;
    static constexpr uint32_t kNoTexture = ~0u;  // matches no texture name
    uint32_t boundTexture_ = kNoTexture;
    BlendFunc boundBlend_{0, 0};
    bool projectionDirty_[2] = {true, true};

    FrameStats current_;
    FrameStats last_;
    bool recordingDrawOrder_ = false;
    std::vector<DrawRecord> drawOrder_;
};

}  // namespace engine
