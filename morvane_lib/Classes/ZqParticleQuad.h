// ZqParticleQuad: the engine's particle system with access to its emitter-mode blocks.
//
// The engine keeps the gravity-mode and radius-mode parameters in blocks for subclasses only;
// the particle cache copies systems field by field and reaches those blocks through here.
// Clones are made as this class, which adds no behaviour of its own.
#pragma once

#include "engine/scene/ParticleSystem.h"

class ZqParticleQuad : public engine::ParticleSystem {
public:
    // An empty system for totalParticles particles (autoreleased), or null.
    static ZqParticleQuad* create(unsigned totalParticles);
    // Copies source's gravity-mode and radius-mode blocks into target.
    static void copyModeBlocks(const engine::ParticleSystem& source,
                               engine::ParticleSystem& target);

private:
    ZqParticleQuad() = default;
};
