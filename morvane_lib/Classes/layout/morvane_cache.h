// Process-wide caches keyed by file name: whole resource files as byte buffers, and one
// particle system per particle description from which fresh copies are handed out, so an
// effect shown many times (coins, lights, the jackpot) parses its file once.
//
// A file that cannot be read is cached as an entry without a buffer and of size 0. Cached
// particle systems are never shown themselves, only their clones. Entries stay until exit
// (exit hooks free them); files can be dropped one by one. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
}

// One cached file. Copies share the buffer, which stays valid for as long as a copy holds it,
// even after the entry was dropped from the cache.
struct ZqFileCache {
    std::shared_ptr<const unsigned char[]> data;
    int size = 0;
    std::string name;
};

// The cached file, read on first use through the engine's resource paths.
ZqFileCache zq_get_resource_file_cache(const char* name);
// Drops the entry; names that are not cached change nothing.
void zq_remove_resource_file_cache(const char* name);
// Every entry, in name order.
std::vector<ZqFileCache> zq_get_all_resource_file_cache();

// Loads and keeps the particle system of a description file, unless it is kept already.
void zq_particle_add(const char* name);
// A new system with the settings of the one kept for name (loaded when needed); null when the
// file gives none.
engine::ParticleSystem* zq_particle_clone(const char* name);
// A new autoreleased system with source's emitter settings (modes, texture, angle, duration,
// blend, colours, sizes, position and its variance, spins, life, emission rate); everything
// else keeps the engine's defaults.
engine::ParticleSystem* zq_particle_clone(engine::ParticleSystem* source);
