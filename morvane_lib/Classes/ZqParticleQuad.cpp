// Particle systems whose emitter-mode blocks the library can copy.
#include "ZqParticleQuad.h"

// Builds an empty particle system in two steps, releasing it if initialisation fails, and copies
// both emitter-mode blocks between systems that already exist, by whole assignment.
ZqParticleQuad* ZqParticleQuad::create(unsigned totalParticles) {
    auto* p = new ZqParticleQuad();
    if (!p->initWithTotalParticles(totalParticles)) {
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

void ZqParticleQuad::copyModeBlocks(engine::ParticleSystem& source,
                                    engine::ParticleSystem& target) {
    gravityModeOf(target) = gravityModeOf(source);
    radiusModeOf(target) = radiusModeOf(source);
}
