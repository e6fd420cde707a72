// ZqParticleQuad: the engine's particle system with access to its emitter-mode blocks.
//
// The engine keeps the gravity-mode and radius-mode parameters in blocks that only subclasses
// reach; the particle cache copies systems field by field and copies those blocks through here.
// Clones are made as this class, which adds no behaviour of its own.
#pragma once

#include "engine/scene/ParticleSystem.h"

class ZqParticleQuad : public engine::ParticleSystem {
public:
    // An empty system for totalParticles particles (autoreleased), or null.
    static ZqParticleQuad* create(unsigned totalParticles);
    // Copies source's gravity-mode and radius-mode blocks into target.
    static void copyModeBlocks(engine::ParticleSystem& source, engine::ParticleSystem& target);

private:
    ZqParticleQuad() = default;
};
