// Fuzzes the readers of resource text: any bytes given as a property list, as a sprite sheet
// or particle description made of it, as the trim data of a sheet's design positions, or as a
// bitmap font, are either read or refused with a report, never a crash, and sheet numbers
// never come out of a refused parse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZqPositionsOfPlist.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/Log.h"
#include "engine/services/MessageBox.h"
#include "engine/services/PropertyList.h"
#include "morvane_plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
        zq_disable_FrameNameToPlist_check();
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::PlistValue v = engine::PropertyList::parseText(text, "fuzz");
    for (const auto& [name, d] : v["frames"].dict()) {
        (void)d["frame"].asString();
        (void)d["rotated"].asBool();
        (void)d["x"].asFloat();
    }
    // Without a texture a sheet is refused before any frame is made.
    engine::SpriteFrameCache::instance().addSpriteFramesWithDictionary(v, nullptr, "fuzz");
    // The design positions of the sheet's frames, on a texture without pixels. Messages (an
    // unknown format) are recorded headless and dropped here; frames nobody holds go again.
    static engine::Texture2D* texture = new engine::Texture2D;
    ZqPositionsOfPlist::shareZqPositionsOfPlist()->addPng1s("fuzz", v, texture);
    engine::MessageBox::clearShown();
    zq_plist_remove_unused_png1();
    engine::BitmapFont::parse(text, "/nonexistent", "fuzz");
    if (v.isDict()) {
        // A particle description: its numbers, its mode and its embedded image.
        engine::ParticleSystem* p = engine::ParticleSystem::createWithTotalParticles(1);
        p->initWithDictionary(v, "/nonexistent");
        engine::AutoreleasePool::instance().drain();
    }
    return 0;
}
