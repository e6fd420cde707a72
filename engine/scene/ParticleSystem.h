// ParticleSystem: an emitter of textured quads, set up from a particle-description plist (the
// usual designer format) or by hand.
//
// Each frame (update) the emitter adds particles at emissionRate per second up to the total
// count, for `duration` seconds (-1: forever), and moves every live particle:
//   gravity mode: velocity from angle and speed, accelerated by gravity and by radial and
//                 tangential accelerations about the emitter;
//   radius mode:  circling the emitter at a radius moving from start to end radius,
//                 rotatePerSecond degrees a second.
// Colour, size and spin go linearly from their start to their end values over each
// particle's life; every start and end value has a variance (value ± variance, uniformly).
// Position types: Free particles stay where they were born in the world when the emitter
// moves; Relative ones stay where they were born in the parent; Grouped ones move with it.
// A finished system with remove-on-finish removes itself from its parent.
//
// The emitter-mode parameters live in two blocks kept for subclasses (a library that copies
// systems field by field reads and writes them there); everything else has accessors.
// The blend function is the one described (GL factors); with a premultiplied texture a
// "source alpha" source factor is applied as "one", since texels already carry their alpha.
// Randomness comes from one generator of fixed seed, so runs are repeatable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class PlistValue;

class ParticleSystem : public Node {
public:
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };
    static constexpr float kDurationInfinity = -1.f;
    // An end size or end radius equal to the start value.
    static constexpr float kStartSizeEqualToEndSize = -1.f;
    static constexpr float kStartRadiusEqualToEndRadius = -1.f;

    // From a description file (resource name or full path). Autoreleased; null when the file
    // is missing or malformed, or its texture cannot be had (logged).
    static ParticleSystem* create(const std::string& plistFile);
    // An empty system for `total` particles, to be set up by hand.
    static ParticleSystem* createWithTotalParticles(unsigned total);

    // Applies a parsed description; `folder` resolves its texture file.
    bool initWithDictionary(const PlistValue& dict, const std::string& folder);

    void stopSystem();   // no more emission; live particles finish their lives
    void resetSystem();  // emits again from the start, live particles gone
    bool isActive() const { return active_; }
    bool isFull() const { return particles_.size() >= totalParticles_; }
    size_t getParticleCount() const { return particles_.size(); }
    unsigned getTotalParticles() const { return totalParticles_; }

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    EmitterMode getEmitterMode() const { return mode_; }
    void setEmitterMode(EmitterMode m) { mode_ = m; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }

    Vec2 getSourcePosition() const { return sourcePosition_; }
    void setSourcePosition(Vec2 p) { sourcePosition_ = p; }
    Vec2 getPosVar() const { return posVar_; }
    void setPosVar(Vec2 v) { posVar_ = v; }
    float getLife() const { return life_; }
    void setLife(float v) { life_ = v; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    float getAngle() const { return angle_; }
    void setAngle(float v) { angle_ = v; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float v) { angleVar_ = v; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float v) { emissionRate_ = v; }

    float getStartSize() const { return startSize_; }
    void setStartSize(float v) { startSize_ = v; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float v) { endSize_ = v; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }

    Color4F getStartColor() const { return startColor_; }
    void setStartColor(Color4F c) { startColor_ = c; }
    Color4F getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(Color4F c) { startColorVar_ = c; }
    Color4F getEndColor() const { return endColor_; }
    void setEndColor(Color4F c) { endColor_ = c; }
    Color4F getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(Color4F c) { endColorVar_ = c; }

    float getStartSpin() const { return startSpin_; }
    void setStartSpin(float v) { startSpin_ = v; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float v) { startSpinVar_ = v; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpin(float v) { endSpin_ = v; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float v) { endSpinVar_ = v; }

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& world) override;

protected:
    ParticleSystem() = default;
    bool initWithTotalParticles(unsigned total);

    struct GravityMode {
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
        bool rotationIsDir = false;
    };
    struct RadiusMode {
        float startRadius = 0, startRadiusVar = 0;
        float endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
    };
    GravityMode modeA_;
    RadiusMode modeB_;
    // The blocks of any system, for subclasses that copy one system's settings to another.
    static GravityMode& gravityModeOf(ParticleSystem& p) { return p.modeA_; }
    static RadiusMode& radiusModeOf(ParticleSystem& p) { return p.modeB_; }

private:
    struct Particle {
        Vec2 pos;       // relative to the emitter's birth position
        Vec2 startPos;  // the emitter's position at birth (world or parent space)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        Vec2 dir;  // gravity mode
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode
    };

    void addParticle();
    // The emitter's position for the position type: world for Free, parent for Relative.
    Vec2 emitterPosition() const;

    std::vector<Particle> particles_;
    unsigned totalParticles_ = 0;
    bool active_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;

    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::additive();
    float duration_ = kDurationInfinity;
    EmitterMode mode_ = EmitterMode::Gravity;
    PositionType positionType_ = PositionType::Free;
    bool autoRemove_ = false;

    Vec2 sourcePosition_, posVar_;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float emissionRate_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
};

}  // namespace engine
