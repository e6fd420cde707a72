// The resource file cache and the particle cache.
#include "morvane_cache.h"

#include <map>

#include "ZqHookClass.h"
#include "ZqParticleQuad.h"
#include "engine/base/RefPtr.h"
#include "morvane_data.h"

namespace {

// Keeps two maps, one of file buffers and one of loaded particle systems, each created on first
// need together with the exit hook that frees it. A file lookup reads a missing file, stores the
// result and returns a copy of the entry that shares its buffer. A particle lookup loads the named
// system if needed, then builds a new system and copies the settings across one by one.
std::map<std::string, ZqFileCache>* g_files = nullptr;
std::map<std::string, engine::RefPtr<engine::ParticleSystem>>* g_particles = nullptr;

void freeFiles(void*) {
    delete g_files;
    // Null again, so a later lookup builds a new map and registers the hook anew.
    g_files = nullptr;
}

void freeParticles(void*) {
    delete g_particles;
    g_particles = nullptr;
}

}  // namespace

ZqFileCache zq_get_resource_file_cache(const char* name) {
    if (!g_files) {
        g_files = new std::map<std::string, ZqFileCache>();
        zq_atexit(freeFiles, nullptr);
    }
    std::string key = name ? name : "";
    auto it = g_files->find(key);
    if (it == g_files->end()) {
        ZqFileCache entry;
        entry.size = -1;
        entry.data.reset(zq_bin_load(key.c_str(), &entry.size));
        entry.name = key;
        // Stored even when no buffer came back, so a failed read is not repeated until the name is
        // removed.
        it = g_files->emplace(key, std::move(entry)).first;
    }
    return it->second;
}

void zq_remove_resource_file_cache(const char* name) {
    if (g_files && name) g_files->erase(name);
}

std::vector<ZqFileCache> zq_get_all_resource_file_cache() {
    std::vector<ZqFileCache> all;
    if (!g_files) return all;
    for (const auto& [name, entry] : *g_files) all.push_back(entry);
    return all;
}

void zq_particle_add(const char* name) {
    if (!name || (g_particles && g_particles->count(name))) return;
    engine::ParticleSystem* system = engine::ParticleSystem::create(name);
    // A failed load stores nothing, so the next request for this name tries the file again.
    if (!system) return;
    if (!g_particles) {
        g_particles = new std::map<std::string, engine::RefPtr<engine::ParticleSystem>>();
        zq_atexit(freeParticles, nullptr);
    }
    (*g_particles)[name] = system;
}

engine::ParticleSystem* zq_particle_clone(const char* name) {
    zq_particle_add(name);
    // The map is still null if no load has ever succeeded, and a null name must not reach find,
    // which would build a std::string from it.
    if (!g_particles || !name) return nullptr;
    auto it = g_particles->find(name);
    return it == g_particles->end() ? nullptr : zq_particle_clone(it->second.get());
}

engine::ParticleSystem* zq_particle_clone(engine::ParticleSystem* source) {
    if (!source) return nullptr;
    ZqParticleQuad* p = ZqParticleQuad::create(source->getTotalParticles());
    if (!p) return nullptr;
    // The setters below do not carry the gravity and radius parameters; they come across only
    // here.
    ZqParticleQuad::copyModeBlocks(*source, *p);
    p->setTexture(source->getTexture());
    p->setAngle(source->getAngle());
    p->setAngleVar(source->getAngleVar());
    p->setDuration(source->getDuration());
    p->setBlendFunc(source->getBlendFunc());
    p->setStartColor(source->getStartColor());
    p->setStartColorVar(source->getStartColorVar());
    p->setEndColor(source->getEndColor());
    p->setEndColorVar(source->getEndColorVar());
    p->setStartSize(source->getStartSize());
    p->setStartSizeVar(source->getStartSizeVar());
    p->setEndSize(source->getEndSize());
    p->setEndSizeVar(source->getEndSizeVar());
    p->setPosition(source->getPosition());
    p->setPosVar(source->getPosVar());
    p->setStartSpin(source->getStartSpin());
    p->setStartSpinVar(source->getStartSpinVar());
    p->setEndSpin(source->getEndSpin());
    p->setEndSpinVar(source->getEndSpinVar());
    p->setEmitterMode(source->getEmitterMode());
    p->setLife(source->getLife());
    p->setLifeVar(source->getLifeVar());
    p->setEmissionRate(source->getEmissionRate());
    return p;
}
