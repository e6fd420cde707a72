// Particle systems whose emitter-mode blocks the library can copy.
#include "ZqParticleQuad.h"

ZqParticleQuad* ZqParticleQuad::create(unsigned totalParticles) {
    auto* p = new ZqParticleQuad();
    if (!p->initWithTotalParticles(totalParticles)) {
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

void ZqParticleQuad::copyModeBlocks(const engine::ParticleSystem& source,
                                    engine::ParticleSystem& target) {
    // Named through this class, the blocks' member pointers apply to any particle system.
    auto gravity = &ZqParticleQuad::modeA_;
    auto radius = &ZqParticleQuad::modeB_;
    target.*gravity = source.*gravity;
    target.*radius = source.*radius;
}
