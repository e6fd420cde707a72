// Particle systems whose emitter-mode blocks the library can copy.
#include "ZqParticleQuad.h"

// Makes particle systems for a given particle count and overwrites one system's gravity and radius
// blocks with another's, whichever emitter mode is in use.
ZqParticleQuad* ZqParticleQuad::create(unsigned totalParticles) {
    auto* p = new ZqParticleQuad();
    return autoreleasedIf(p, p->initWithTotalParticles(totalParticles));
}

void ZqParticleQuad::copyModeBlocks(engine::ParticleSystem& source,
                                    engine::ParticleSystem& target) {
    gravityModeOf(target) = gravityModeOf(source);
    radiusModeOf(target) = radiusModeOf(source);
}
