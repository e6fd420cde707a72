// Particle emission, motion and drawing.
#include "engine/scene/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>

#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/PropertyList.h"

namespace engine {

namespace {

// Emits particles at a steady rate, ages and moves them every frame and draws them as one batch of
// textured quads. A description dictionary fills the emitter's settings; addParticle() turns them
// into random start values and per-second changes, and update() only integrates those. Particle
// positions are kept relative to the emitter, with the emitter's place at birth stored beside them
// so that draw() can undo later movement. Emission and particle life are separate: stopping ends
// only the emission, and an auto-removing system leaves the tree once its last particle has died.
constexpr const char* kTag = "particles";
constexpr uint32_t kGlSrcAlpha = 0x0302;
constexpr uint32_t kGlOne = 1;
// Far beyond any effect of the game; a description asking for more is broken.
constexpr int kMaxParticles = 100000;

// All systems draw from one generator with a fixed seed, so a run that makes the same calls in the
// same order gets the same numbers. Results lie between -1 and 1, and callers use them as base +
// variance * random11().
float random11() {
    static std::minstd_rand generator(20261223u);
    static std::uniform_real_distribution<float> dist(-1.f, 1.f);
    return dist(generator);
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.f;
}

Color4F clamped(Color4F c) {
    // NaN (a description may hold one) becomes 0 here: it would survive std::clamp and make
    // the conversion to bytes undefined.
    auto k = [](float v) { return v > 0.f ? std::min(v, 1.f) : 0.f; };
    return {k(c.r), k(c.g), k(c.b), k(c.a)};
}

// Each channel gets its own random number, so a variance shifts the hue as well as the brightness.
Color4F varied(Color4F base, Color4F var) {
    return clamped({base.r + var.r * random11(), base.g + var.g * random11(),
                    base.b + var.b * random11(), base.a + var.a * random11()});
}

std::vector<uint8_t> decodeBase64(const std::string& text) {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : text) {
        int v;
        if (ch >= 'A' && ch <= 'Z')
            v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z')
            v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9')
            v = ch - '0' + 52;
        else if (ch == '+')
            v = 62;
        else if (ch == '/')
            v = 63;
        else
            continue;  // padding and line breaks
        // Six bits enter at the bottom and a byte leaves once eight are waiting. For "TWFu", the
        // values 19 and 22 make 1238, and 1238 >> 4 gives the first byte, 77. Older bits overflow
        // off the top of the unsigned accumulator without harm, and fewer than eight bits left at
        // the end are dropped.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    return out;
}

// Inflates gzip or zlib data; empty on any error or past kMaxInflated bytes (an embedded
// image is a small PNG; a stream that inflates further is a broken or hostile file).
constexpr size_t kMaxInflated = 64u << 20;

std::vector<uint8_t> inflateAll(const std::vector<uint8_t>& in) {
    z_stream s{};
    // 15 is the largest window, and adding 32 makes zlib detect a gzip or zlib header by itself.
    if (in.empty() || inflateInit2(&s, 15 + 32) != Z_OK) return {};
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    int status;
    do {
        s.next_out = chunk;
        s.avail_out = sizeof chunk;
        status = inflate(&s, Z_NO_FLUSH);
        // Input that ends too early lands here as well: inflate() reports a buffer error when it
        // can make no progress, so the loop cannot spin on it.
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - s.avail_out));
        if (out.size() > kMaxInflated) break;
    } while (status != Z_STREAM_END);
    // Every way out of the loop passes here, which frees zlib's internal state.
    inflateEnd(&s);
    return status == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

Texture2D* textureOf(const PlistValue& dict, const std::string& folder, const std::string& origin) {
    const std::string file = dict["textureFileName"].asString();
    if (!file.empty()) {
        const std::string besideDescription = (std::filesystem::path(folder) / file).string();
        // A file that exists beside the description wins, and its load result is final: if loading
        // fails, the embedded image is not tried.
        if (!FileUtils::instance().fullPathForFilename(besideDescription).empty()) {
            return TextureCache::instance().addImage(besideDescription);
        }
    }
    const std::string key = "particle-image:" + origin + ":" + file;
    // Asked before decoding, so further systems with the same key skip the base64, inflate and PNG
    // work.
    if (Texture2D* cached = TextureCache::instance().textureForKey(key)) return cached;
    const std::string data = dict["textureImageData"].asString();
    if (data.empty()) {
        logWrite(LogPriority::Error, kTag,
                 origin + ": no texture file \"" + file + "\" and no embedded image");
        return nullptr;
    }
    const std::vector<uint8_t> png = inflateAll(decodeBase64(data));
    RefPtr<Image> image(new Image);
    // The smart pointer holds its own reference, so the one from new is given up here and the
    // image is freed on each return path.
    image->release();
    if (!image->initWithPngData(png.data(), png.size())) {
        logWrite(LogPriority::Error, kTag,
                 origin + ": the embedded image is not gzip-compressed PNG data");
        return nullptr;
    }
    return TextureCache::instance().addImage(image.get(), key);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    const std::string full = FileUtils::instance().fullPathForFilename(plistFile);
    if (full.empty()) {
        logWrite(LogPriority::Error, kTag, "particle description not found: " + plistFile);
        return nullptr;
    }
    const PlistValue dict = PropertyList::parseFile(full);
    if (!dict.isDict()) return nullptr;
    auto* p = new ParticleSystem;
    // The description's folder is passed on because texture names are looked up relative to it.
    return autoreleasedIf(
        p, p->initWithDictionary(dict, std::filesystem::path(full).parent_path().string()));
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned total) {
    auto* p = new ParticleSystem;
    return autoreleasedIf(p, p->initWithTotalParticles(total));
}

bool ParticleSystem::initWithTotalParticles(unsigned total) {
    if (!Node::init()) return false;
    totalParticles_ = total;
    particles_.clear();
    // Room for the full population is set aside at once, so emission up to that limit does not
    // reallocate.
    particles_.reserve(total);
    active_ = true;
    elapsed_ = emitCounter_ = 0;
    // The node is not on stage yet, so the update starts paused and the first emission waits for
    // onEnter().
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithDictionary(const PlistValue& d, const std::string& folder) {
    const int maxParticles = d["maxParticles"].asInt();
    // Checked before initWithTotalParticles(), which would convert a negative count to a huge
    // unsigned one and try to reserve it.
    if (maxParticles <= 0 || maxParticles > kMaxParticles) {
        logWrite(LogPriority::Error, kTag,
                 "particle description with maxParticles " + std::to_string(maxParticles));
        return false;
    }
    if (!initWithTotalParticles(static_cast<unsigned>(maxParticles))) return false;
    auto color = [&](const std::string& prefix) {
        return Color4F{d[prefix + "Red"].asFloat(), d[prefix + "Green"].asFloat(),
                       d[prefix + "Blue"].asFloat(), d[prefix + "Alpha"].asFloat()};
    };
    angle_ = d["angle"].asFloat();
    angleVar_ = d["angleVariance"].asFloat();
    duration_ = d["duration"].asFloat();
    blend_ = {static_cast<uint32_t>(d["blendFuncSource"].asInt()),
              static_cast<uint32_t>(d["blendFuncDestination"].asInt())};
    startColor_ = color("startColor");
    startColorVar_ = color("startColorVariance");
    endColor_ = color("finishColor");
    endColorVar_ = color("finishColorVariance");
    startSize_ = d["startParticleSize"].asFloat();
    startSizeVar_ = d["startParticleSizeVariance"].asFloat();
    endSize_ = d["finishParticleSize"].asFloat();
    endSizeVar_ = d["finishParticleSizeVariance"].asFloat();
    // The source position becomes the node's own position, not the offset in sourcePosition_. A
    // caller that wants the effect elsewhere must set the position after create().
    setPosition(d["sourcePositionx"].asFloat(), d["sourcePositiony"].asFloat());
    posVar_ = {d["sourcePositionVariancex"].asFloat(), d["sourcePositionVariancey"].asFloat()};
    startSpin_ = d["rotationStart"].asFloat();
    startSpinVar_ = d["rotationStartVariance"].asFloat();
    endSpin_ = d["rotationEnd"].asFloat();
    endSpinVar_ = d["rotationEndVariance"].asFloat();
    const int mode = d["emitterType"].asInt();
    // Refused before the cast, so mode_ holds one of the two known modes. Both parameter sets are
    // read below, whichever mode is chosen.
    if (mode != 0 && mode != 1) {
        logWrite(LogPriority::Error, kTag, "unknown emitterType " + std::to_string(mode));
        return false;
    }
    mode_ = static_cast<EmitterMode>(mode);
    modeA_.gravity = {d["gravityx"].asFloat(), d["gravityy"].asFloat()};
    modeA_.speed = d["speed"].asFloat();
    modeA_.speedVar = d["speedVariance"].asFloat();
    modeA_.radialAccel = d["radialAcceleration"].asFloat();
    modeA_.radialAccelVar = d["radialAccelVariance"].asFloat();
    modeA_.tangentialAccel = d["tangentialAcceleration"].asFloat();
    modeA_.tangentialAccelVar = d["tangentialAccelVariance"].asFloat();
    modeA_.rotationIsDir = d["rotationIsDir"].asBool();
    // The particle starts at the maximum radius and moves to the minimum one, so a minimum larger
    // than the maximum gives an outward spiral.
    modeB_.startRadius = d["maxRadius"].asFloat();
    modeB_.startRadiusVar = d["maxRadiusVariance"].asFloat();
    modeB_.endRadius = d["minRadius"].asFloat();
    modeB_.endRadiusVar = d["minRadiusVariance"].asFloat();
    modeB_.rotatePerSecond = d["rotatePerSecond"].asFloat();
    modeB_.rotatePerSecondVar = d["rotatePerSecondVariance"].asFloat();
    life_ = d["particleLifespan"].asFloat();
    lifeVar_ = d["particleLifespanVariance"].asFloat();
    // Without an explicit rate, the system fills up in one lifespan: 200 particles living 4
    // seconds give 50 per second. A lifespan of zero or less gives rate 0, and update() then emits
    // nothing.
    emissionRate_ = d.contains("emissionRate") ? d["emissionRate"].asFloat()
                    : life_ > 0                ? static_cast<float>(totalParticles_) / life_
                                               : 0.f;
    // Unlike the emitter type, a value out of range is pulled to the nearest valid one, and a
    // missing key keeps the default.
    if (d.contains("positionType"))
        positionType_ = static_cast<PositionType>(std::clamp(d["positionType"].asInt(), 0, 2));
    texture_ = textureOf(d, folder, d["textureFileName"].asString());
    return texture_ != nullptr;
}

// Living particles are kept and play out in update(); resetSystem() is the call that discards
// them.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

Vec2 ParticleSystem::emitterPosition() const {
    // Free particles stay put in the world, so their birth place is the node's origin in world
    // space. Otherwise the place is taken in the parent's space, and movement of the parent
    // carries the particles along.
    if (positionType_ == PositionType::Free) return convertToWorldSpace({0, 0});
    return getPosition();
}

void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * random11());
    p.pos = {sourcePosition_.x + posVar_.x * random11(),
             sourcePosition_.y + posVar_.y * random11()};
    // Stands in as the divisor for a particle with no time to live, so the per-second changes stay
    // finite.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.f;
    p.color = varied(startColor_, startColorVar_);
    const Color4F end = varied(endColor_, endColorVar_);
    // Changes are per second and reach the end value as the life runs out: from 0.2 to 1.0 over 4
    // seconds is 0.2 per second.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                    (end.b - p.color.b) / life, (end.a - p.color.a) / life};
    p.size = std::max(0.f, startSize_ + startSizeVar_ * random11());
    // With this marker deltaSize is left alone and the particle is not steered to a separate end
    // size.
    if (endSize_ != kStartSizeEqualToEndSize) {
        p.deltaSize = (std::max(0.f, endSize_ + endSizeVar_ * random11()) - p.size) / life;
    }
    p.rotation = startSpin_ + startSpinVar_ * random11();
    p.deltaRotation = (endSpin_ + endSpinVar_ * random11() - p.rotation) / life;
    p.startPos = emitterPosition();

    const float a = radians(angle_ + angleVar_ * random11());
    if (mode_ == EmitterMode::Gravity) {
        const float speed = modeA_.speed + modeA_.speedVar * random11();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = modeA_.radialAccel + modeA_.radialAccelVar * random11();
        p.tangentialAccel = modeA_.tangentialAccel + modeA_.tangentialAccelVar * random11();
        // atan2 measures counter-clockwise while rotation counts clockwise, hence the minus: a
        // particle flying straight up gets -90. This is set at birth and does not follow later
        // changes of direction.
        if (modeA_.rotationIsDir)
            p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180.f / std::numbers::pi_v<float>;
    } else {
        const float start = modeB_.startRadius + modeB_.startRadiusVar * random11();
        const float endRadius = modeB_.endRadius == kStartRadiusEqualToEndRadius
                                    ? start
                                    : modeB_.endRadius + modeB_.endRadiusVar * random11();
        p.radius = start;
        p.deltaRadius = (endRadius - start) / life;
        p.angle = a;
        // Despite the field's name, it holds radians per second, matching the angle it is added to
        // in update().
        p.degreesPerSecond =
            radians(modeB_.rotatePerSecond + modeB_.rotatePerSecondVar * random11());
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        const float interval = 1.f / emissionRate_;
        // Time is not saved up while the system is full; otherwise a backlog would burst out as
        // soon as particles died.
        if (!isFull()) emitCounter_ += dt;
        // What is left over carries to the next frame, so the rate holds at any frame length. At
        // 50 per second the interval is 0.02, and a frame of 0.05 emits two particles and keeps
        // 0.01.
        while (!isFull() && emitCounter_ > interval) {
            addParticle();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            p = particles_.back();  // order does not matter; removal stays O(1)
            particles_.pop_back();
            // The index stays where it is, because the particle moved into this slot from the back
            // has not been aged yet.
            continue;
        }
        if (mode_ == EmitterMode::Gravity) {
            Vec2 radial;
            // A particle exactly on the emitter has no outward direction. The zero vector then
            // avoids dividing by zero and leaves gravity as its only acceleration.
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos / p.pos.length();
            // The outward direction turned 90 degrees counter-clockwise, so a positive value bends
            // the path that way.
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + modeA_.gravity;
            // Velocity changes before position, so this frame's acceleration already counts in
            // this frame's movement.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is rebuilt from angle and radius each frame, which discards the start
            // offset from addParticle(). Because of the minus signs, angle 0 lies to the left of
            // the emitter.
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                   p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Kept at the end because removal may drop the tree's reference to this system. One without a
    // parent merely stops updating.
    if (!active_ && particles_.empty() && autoRemove_) {
        unscheduleUpdate();
        if (getParent()) removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& world) {
    if (!renderer || particles_.empty()) return;
    const bool premultiplied = texture_ && texture_->hasPremultipliedAlpha();
    BlendFunc blend = blend_;
    // The texture's colours already contain their alpha, so multiplying by source alpha again
    // would darken the edges. The vertex colours are scaled to match below.
    if (premultiplied && blend.src == kGlSrcAlpha) blend.src = kGlOne;

    // Free and Relative particles keep their birth place: undo the emitter's movement since.
    const Vec2 now = positionType_ == PositionType::Grouped ? Vec2() : emitterPosition();
    std::vector<Quad> quads;
    quads.reserve(particles_.size());
    for (const Particle& p : particles_) {
        Vec2 centre = p.pos;
        // For an emitter born at x 100 and now at 130, a particle at offset 5 is drawn at 5 - 30 =
        // -25 from the emitter, which is still 105. Grouped particles skip this and move with the
        // emitter.
        if (positionType_ != PositionType::Grouped) centre -= now - p.startPos;
        const float half = p.size / 2;
        // Rotation counts clockwise and the corner formula turns counter-clockwise, hence the
        // minus.
        const float r = -radians(p.rotation);
        const float c = std::cos(r), s = std::sin(r);
        auto corner = [&](float dx, float dy) {
            return world.apply({centre.x + dx * c - dy * s, centre.y + dx * s + dy * c});
        };
        const Color4F col = clamped(p.color);
        // With alpha 0.5, a red of 0.8 goes out as 0.4 for a premultiplied texture and stays 0.8
        // otherwise.
        const float k = premultiplied ? col.a : 1.f;
        const Color4B color = Color4F{col.r * k, col.g * k, col.b * k, col.a}.toBytes();
        Quad q;
        // Texture rows run from the top down, so the bottom corners take v = 1 and the top ones v
        // = 0.
        q.bl = {corner(-half, -half), {0, 1}, color};
        q.br = {corner(half, -half), {1, 1}, color};
        q.tl = {corner(-half, half), {0, 0}, color};
        q.tr = {corner(half, half), {1, 0}, color};
        quads.push_back(q);
    }
    renderer->drawQuads(quads.data(), quads.size(), texture_.get(), blend);
}

}  // namespace engine
