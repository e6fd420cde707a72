// The GL ES 2.0 renderer: two shader programs, one streamed vertex buffer and a static index
// buffer shared by every batch.
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Adds the time from its creation to its end to `total`.
class SubmitTimer {
public:
    // Keeps a reference, so the total must outlive the timer.
    explicit SubmitTimer(std::chrono::steady_clock::duration& total) : total_(total) {}
    // Adds instead of assigning, so the timed stretches of a frame sum up. It measures the time
    // the CPU spends in the calls, not the GPU's drawing time.
    ~SubmitTimer() { total_ += std::chrono::steady_clock::now() - start_; }
    SubmitTimer(const SubmitTimer&) = delete;
    SubmitTimer& operator=(const SubmitTimer&) = delete;

private:
    std::chrono::steady_clock::duration& total_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// What both vertex shaders share: points to the viewport's pixels (pixel = position ×
// u_toPixels.xy + u_toPixels.zw), rounded to a sixteenth of a pixel, then to clip space (clip =
// pixel × u_toClip − 1). The rounding is the coarsest a GL ES 2.0 rasteriser may do
// (GL_SUBPIXEL_BITS is at least 4). Without it each rasteriser rounds a vertex off that grid to
// its own: Mesa's llvmpipe to 1/256 of a pixel, SwiftShader under the browser to 1/16, and a
// sprite at x = 953.6 then lies 1/40 of a pixel apart in the two, which moves the pixels along its
// hard edges by as much as a thirty-second of their contrast (and more where it is drawn smaller).
constexpr const char* kVertexPosition = R"(
attribute vec2 a_position;
uniform vec4 u_toPixels;
uniform vec2 u_toClip;
vec4 clipPosition() {
    vec2 pixel = floor((a_position * u_toPixels.xy + u_toPixels.zw) * 16.0 + 0.5) / 16.0;
    return vec4(pixel * u_toClip - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kVertexTextured = R"(
attribute vec2 a_uv;
attribute vec4 a_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = clipPosition();
    v_uv = a_uv;
    v_color = a_color;
}
)";

// The vertex colour multiplies the texel, so white leaves a texture unchanged and any other colour
// tints it.
constexpr const char* kFragmentTextured = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

constexpr const char* kVertexColor = R"(
attribute vec4 a_color;
varying vec4 v_color;
void main() {
    gl_Position = clipPosition();
    v_color = a_color;
}
)";

constexpr const char* kFragmentColor = R"(
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// Fixed slots shared by both programs, so the vertex layout set once in the constructor fits
// either of them.
enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2 };

// Logs why a shader or program failed, from its info log (glGetShaderInfoLog or
// glGetProgramInfoLog).
void logFailure(void (*infoLog)(GLuint, GLsizei, GLsizei*, GLchar*), GLuint id, const char* what) {
    char log[512] = {};
    infoLog(id, sizeof log, nullptr, log);
    logWrite(LogPriority::Error, "render", std::string(what) + log);
}

// The shader of `source`, after `prefix` (code it shares with others) when there is one.
GLuint compile(GLenum type, const char* source, const char* prefix = nullptr) {
    const GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    const char* sources[2] = {prefix, source};
    glShaderSource(shader, prefix ? 2 : 1, prefix ? sources : sources + 1, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        logFailure(glGetShaderInfoLog, shader, "shader compile failed: ");
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const char* vs, const char* fs, bool textured) {
    const GLuint v = compile(GL_VERTEX_SHADER, vs, kVertexPosition);
    const GLuint f = compile(GL_FRAGMENT_SHADER, fs);
    GLuint program = 0;
    if (v && f) {
        program = glCreateProgram();
        glAttachShader(program, v);
        glAttachShader(program, f);
        glBindAttribLocation(program, kPosition, "a_position");
        if (textured) glBindAttribLocation(program, kUv, "a_uv");
        glBindAttribLocation(program, kColor, "a_color");
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            logFailure(glGetProgramInfoLog, program, "shader link failed: ");
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return program;
}

const void* offsetOf(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

Renderer::Renderer() {
    programs_[0] = link(kVertexTextured, kFragmentTextured, true);
    programs_[1] = link(kVertexColor, kFragmentColor, false);
    for (size_t i = 0; i < 2; ++i) {
        if (programs_[i]) {
            toPixelsLocation_[i] = glGetUniformLocation(programs_[i], "u_toPixels");
            toClipLocation_[i] = glGetUniformLocation(programs_[i], "u_toClip");
        }
    }
    if (programs_[0]) samplerLocation_ = glGetUniformLocation(programs_[0], "u_texture");

    std::vector<uint16_t> indices(kMaxQuadsPerBatch * 6);
    for (size_t q = 0; q < kMaxQuadsPerBatch; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        // bl, br, tl / br, tr, tl: two triangles of the same winding.
        const uint16_t quad[6] = {base,
                                  static_cast<uint16_t>(base + 1),
                                  static_cast<uint16_t>(base + 2),
                                  static_cast<uint16_t>(base + 1),
                                  static_cast<uint16_t>(base + 3),
                                  static_cast<uint16_t>(base + 2)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuadsPerBatch * 4 * sizeof(Vertex)),
                 nullptr, GL_STREAM_DRAW);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          offsetOf(offsetof(Vertex, position)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          offsetOf(offsetof(Vertex, uv)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          offsetOf(offsetof(Vertex, color)));
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    pending_.reserve(kMaxQuadsPerBatch * 4);
    if (!valid())
        logWrite(LogPriority::Error, "render", "renderer unusable: shaders did not build");
}

Renderer::~Renderer() {
    // Lets go of the texture held for the last batch; quads still pending at this point are not
    // drawn.
    pendingTexture_.reset();
    for (GLuint p : programs_) {
        if (p) glDeleteProgram(p);
    }
    const GLuint buffers[2] = {vertexBuffer_, indexBuffer_};
    glDeleteBuffers(2, buffers);
}

void Renderer::setViewport(Size framebufferPixels, Vec2 scale, Vec2 originPixels, Rect shown) {
    if (shown.size.empty()) shown = {0, 0, framebufferPixels.width, framebufferPixels.height};
    if (framebufferPixels == framebuffer_ && scale == scale_ && originPixels == origin_ &&
        shown == shown_) {
        return;
    }
    submit(FlushCause::Request);
    framebuffer_ = framebufferPixels;
    scale_ = scale;
    origin_ = originPixels;
    shown_ = shown;
    projectionDirty_[0] = projectionDirty_[1] = true;
    scissorDirty_ = true;
    applyViewport();
}

void Renderer::applyViewport() {
    glViewport(static_cast<GLint>(shown_.origin.x), static_cast<GLint>(shown_.origin.y),
               static_cast<GLsizei>(shown_.size.width), static_cast<GLsizei>(shown_.size.height));
}

void Renderer::applyProjection(size_t program) {
    if (!projectionDirty_[program]) return;
    // GL's viewport is the shown rect, so that clipping keeps quads out of the bars.
    const float w = shown_.size.width > 0 ? shown_.size.width : 1.f;
    const float h = shown_.size.height > 0 ? shown_.size.height : 1.f;
    // pixel of the viewport = origin + p × scale − shown origin; clip = pixel / shown size × 2 − 1.
    glUniform4f(toPixelsLocation_[program], scale_.x, scale_.y, origin_.x - shown_.origin.x,
                origin_.y - shown_.origin.y);
    glUniform2f(toClipLocation_[program], 2.f / w, 2.f / h);
    projectionDirty_[program] = false;
}

void Renderer::beginFrame() {
    pending_.clear();
    pendingTexture_.reset();
    // Textures die between frames, and GL may hand a dead texture's name to a new one: bind
    // afresh instead of trusting the name cached from the last frame.
    boundTexture_ = kNoTexture;
    current_ = {};
    drawOrder_.clear();
    scissorOn_ = false;
    scissorDirty_ = true;
    applyViewport();
    clear(clearColor_);
}

void Renderer::endFrame() {
    submit(FlushCause::FrameEnd);
    // Hands the frame to the driver. A headless frame is never swapped, and without this the
    // driver keeps queueing frames, each with its own copy of the vertex buffer it rewrote:
    // memory grew by a few hundred kilobytes a frame.
    {
        const SubmitTimer timer(current_.submitTime);
        glFlush();
    }
    // Copied after the timer's block has closed, so the time of glFlush is included.
    last_ = current_;
}

void Renderer::clear(Color4B c) {
    // Submitted first to keep the order of drawing. It runs before the timer starts because
    // submit() times itself, and the same stretch would otherwise be counted twice.
    submit(FlushCause::Request);
    const SubmitTimer timer(current_.submitTime);
    // glClear obeys the scissor test, so it is switched off to reach the whole framebuffer. The
    // dirty flag then makes the next batch set its own clip again.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
    scissorDirty_ = true;
}

void Renderer::drawQuads(const Quad* quads, size_t count, Texture2D* texture, BlendFunc blend) {
    if (!quads || count == 0) return;
    // With clipping off the key holds an empty rectangle, so a leftover clip doesn't split batches
    // that look the same.
    const BatchKey key{texture, blend, texture ? ShaderKind::TextureColor : ShaderKind::Color,
                       scissorOn_, scissorOn_ ? scissor_ : Rect()};
    if (recordingDrawOrder_)
        drawOrder_.push_back({texture, blend, key.shader, scissorOn_, scissor_, count});
    // Quads collect as long as the key stays the same. Any change draws the queue first, which
    // keeps the painting order.
    if (!pending_.empty() && !(key == pendingKey_)) submit(changeBetween(pendingKey_, key));
    if (pending_.empty()) {
        pendingKey_ = key;
        // The key holds only a plain pointer; this reference keeps the texture alive until the
        // batch is drawn.
        pendingTexture_ = texture;
    }
    for (size_t i = 0; i < count; ++i) {
        // A full batch is drawn in the middle of the loop, and the rest goes on under the same
        // key, so one call may carry any number of quads.
        if (pending_.size() == kMaxQuadsPerBatch * 4) submit(FlushCause::Full);
        const Quad& q = quads[i];
        pending_.insert(pending_.end(), {q.bl, q.br, q.tl, q.tr});
    }
    current_.quads += count;
}

// Names one cause even when several things differ, and the first match wins: going from a textured
// quad to a plain one changes shader and texture but counts as Shader. The last return relies on
// the keys being different.
FlushCause Renderer::changeBetween(const BatchKey& a, const BatchKey& b) {
    if (a.shader != b.shader) return FlushCause::Shader;
    if (a.texture != b.texture) return FlushCause::Texture;
    if (!(a.blend == b.blend)) return FlushCause::Blend;
    return FlushCause::Scissor;
}

void Renderer::setRecordingDrawOrder(bool on) {
    recordingDrawOrder_ = on;
    if (!on) drawOrder_ = {};
}

size_t countStateRuns(const std::vector<DrawRecord>& order) {
    auto sameState = [](const DrawRecord& a, const DrawRecord& b) {
        // Records store the clip rectangle even while clipping is off, so it is compared only when
        // it is on.
        return a.texture == b.texture && a.blend == b.blend && a.shader == b.shader &&
               a.scissorOn == b.scissorOn && (!a.scissorOn || a.scissor == b.scissor);
    };
    // Only neighbours are compared: for states A, A, B, A the result is 3, because the last A
    // cannot join the first without changing the order. An empty list gives 0.
    size_t runs = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || !sameState(order[i - 1], order[i])) ++runs;
    }
    return runs;
}

void Renderer::bindKey(const BatchKey& key) {
    const size_t program = key.shader == ShaderKind::TextureColor ? 0 : 1;
    if (boundProgram_ != programs_[program]) {
        glUseProgram(programs_[program]);
        boundProgram_ = programs_[program];
        if (program == 0) {
            // The sampler reads texture unit 0, the unit made active in the constructor.
            glUniform1i(samplerLocation_, 0);
            glEnableVertexAttribArray(kUv);
        } else {
            // The colour program has no uv input, so its array is switched off until the textured
            // program returns.
            glDisableVertexAttribArray(kUv);
        }
    }
    applyProjection(program);
    const GLuint tex = key.texture ? key.texture->name() : 0;
    // The colour program samples nothing, so it leaves the bound texture alone, and a return to
    // the same texture needs no new bind.
    if (program == 0 && tex != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, tex);
        boundTexture_ = tex;
    }
    if (!(key.blend == boundBlend_)) {
        glBlendFunc(key.blend.src, key.blend.dst);
        boundBlend_ = key.blend;
    }
}

void Renderer::flush() {
    submit(FlushCause::Request);
}

void Renderer::submit(FlushCause cause) {
    // An empty queue costs no GL call and is not counted, so callers may submit freely.
    if (pending_.empty()) return;
    const SubmitTimer timer(current_.submitTime);
    // State is applied here and not in drawQuads(), so a change of state that no quad uses never
    // reaches GL.
    bindKey(pendingKey_);
    applyScissor(pendingKey_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(pending_.size() * sizeof(Vertex)),
                    pending_.data());
    // Four vertices become six indices: 3 quads are 12 vertices and 18 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(pending_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                   nullptr);
    ++current_.drawCalls;
    ++current_.flushes[static_cast<size_t>(cause)];
    // The key and its texture reference stay, since drawQuads() may go on filling the same batch
    // after a Full submit.
    pending_.clear();
}

void Renderer::applyScissor(const BatchKey& key) {
    // Skips the GL calls when GL already has this clip. The dirty flag overrides that after a
    // clear, a new frame or a new viewport, when the remembered values no longer describe GL's
    // state.
    if (!scissorDirty_ && key.scissorOn == boundScissorOn_ &&
        (!key.scissorOn || key.scissor == boundScissor_))
        return;
    if (!key.scissorOn) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        // Both edges round to the nearest pixel, so two clips that share an edge (the two
        // scenes of a slide) meet without a gap or an overlap.
        const Rect& r = key.scissor;
        const float x0 = origin_.x + r.minX() * scale_.x;
        const float y0 = origin_.y + r.minY() * scale_.y;
        const float x1 = origin_.x + r.maxX() * scale_.x;
        const float y1 = origin_.y + r.maxY() * scale_.y;
        // At scale 1.5, clips over 0 to 101 and 101 to 200 share the edge 151.5, which both round
        // to 152; the second box is then 148 wide. Rounding its width of 148.5 by itself would
        // give 149 and move its right edge from 300 to 301.
        const auto ix0 = static_cast<GLint>(std::lround(x0));
        const auto iy0 = static_cast<GLint>(std::lround(y0));
        const auto ix1 = static_cast<GLint>(std::lround(x1));
        const auto iy1 = static_cast<GLint>(std::lround(y1));
        // glScissor rejects negative sizes, so an inverted rectangle becomes an empty box.
        glScissor(ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0));
    }
    boundScissorOn_ = key.scissorOn;
    boundScissor_ = key.scissor;
    scissorDirty_ = false;
}

std::vector<uint8_t> Renderer::readPixels(int x, int y, int w, int h) {
    // Quads still in the queue are part of the picture so far, so they are drawn before the pixels
    // are read.
    submit(FlushCause::Request);
    if (w <= 0 || h <= 0) return {};
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // An RGBA row is a multiple of four bytes, so this alignment adds no padding and the rows lie
    // tightly packed, bottom row first as GL delivers them.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

RefPtr<Image> Renderer::captureFrame() {
    const int w = static_cast<int>(framebuffer_.width);
    const int h = static_cast<int>(framebuffer_.height);
    std::vector<uint8_t> rows = readPixels(0, 0, w, h);
    // A framebuffer without area gives no bytes, and the caller gets a null image.
    if (rows.empty()) return {};
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> flipped(rows.size());
    // GL's first row is the bottom one and Image wants the top one first, so the rows are
    // reversed: with 3 rows, row 0 comes from row 2.
    for (int r = 0; r < h; ++r) {
        std::copy_n(
            rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - r) * stride),
            stride, flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * stride));
    }
    RefPtr<Image> image(new Image);
    image->release();  // the RefPtr holds the only reference
    image->initWithRawData(flipped.data(), w, h, true);
    return image;
}

}  // namespace engine
