// The resource file cache and the particle cache: each file is read once, entries can be
// dropped, and particle clones are independent systems with the settings of their file.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "ZqParticleQuad.h"
#include "morvane_cache.h"
#include "support/LayoutFixture.h"

namespace layout_test {
namespace {

// The cache is global and keeps its entries between tests, so the file names go through unique()
// to keep one test's entries away from another's.
class CacheTest : public GlTest {
protected:
    // Binary mode keeps the byte count exact on every system. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before anything reads it.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_.path() / name, std::ios::binary) << text;
    }
};

// The file changes on disk between the reads, so the returned bytes show whether the cache went
// back to it: "first" has 5 bytes, "second!" has 7.
TEST_F(CacheTest, FileIsReadOnceAndSharedUntilDropped) {
    std::string name = unique("flow20k.dat");
    write(name, "first");
    ZqFileCache a = zq_get_resource_file_cache(name.c_str());
    write(name, "second!");
    ZqFileCache b = zq_get_resource_file_cache(name.c_str());
    ASSERT_EQ(a.size, 5);
    // The same address proves that both entries share one buffer, which equal contents alone would
    // not.
    EXPECT_EQ(b.data.get(), a.data.get());
    // The length is passed along because the buffer holds raw file bytes and need not end in a
    // zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data.get()), b.size), "first");
    EXPECT_EQ(b.name, name);

    // Dropping a name that was never cached leaves the other entries in place.
    zq_remove_resource_file_cache("not-cached.dat");
    EXPECT_EQ(zq_get_resource_file_cache(name.c_str()).data.get(), a.data.get());

    zq_remove_resource_file_cache(name.c_str());
    // A copy made earlier still holds its bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.data.get()), a.size), "first");
    // With the entry gone, the file is read again and the new text appears.
    ZqFileCache c = zq_get_resource_file_cache(name.c_str());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.data.get()), c.size), "second!");
}

// A failed read gives an entry with null data and size 0, and that entry is kept. A file that
// appears later under the same name is therefore not noticed while the entry stays.
TEST_F(CacheTest, UnreadableFileIsCachedEmpty) {
    std::string name = unique("missing.dat");
    ZqFileCache entry = zq_get_resource_file_cache(name.c_str());
    EXPECT_EQ(entry.data, nullptr);
    EXPECT_EQ(entry.size, 0);
    write(name, "late");
    EXPECT_EQ(zq_get_resource_file_cache(name.c_str()).size, 0) << "the failure is what is cached";
}

TEST_F(CacheTest, AllEntriesComeInNameOrder) {
    std::string b = unique("b.dat"), a = unique("a.dat");
    write(a, "a");
    write(b, "bb");
    // Loaded in reverse order, so the result below can come only from sorting by name.
    zq_get_resource_file_cache(b.c_str());
    zq_get_resource_file_cache(a.c_str());
    std::vector<std::string> names;
    for (const ZqFileCache& e : zq_get_all_resource_file_cache()) {
        // Other files may be in the cache as well, so only the two written here are compared.
        if (e.name == a || e.name == b) names.push_back(e.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{a, b}));
}

// Reads a system's emitter-mode blocks as the library's clone does.
struct ModeProbe : ZqParticleQuad {
    // The emitter-mode blocks are reached through helpers of ZqParticleQuad, which is why the
    // probe derives from it.
    static float speed(engine::ParticleSystem& p) { return gravityModeOf(p).speed; }
    static std::vector<float> radius(engine::ParticleSystem& p) {
        const RadiusMode& m = radiusModeOf(p);
        return {m.startRadius,  m.startRadiusVar,  m.endRadius,
                m.endRadiusVar, m.rotatePerSecond, m.rotatePerSecondVar};
    }
};

// As a list, all four channels can be compared in one expectation.
std::vector<float> channels(engine::Color4F c) {
    return {c.r, c.g, c.b, c.a};
}

// Cloning by name loads the file once into a cached system and copies that. The test checks that
// both copies carry the file's values, and that changing one affects neither the other nor the
// cached source.
TEST_F(CacheTest, ParticleClonesAreIndependentCopiesOfTheFile) {
    std::string name = unique("coins.plist");
    std::string texture = unique("spark.png");
    writeSheet(unique("spark-sheet.plist"), {}, 2, 8, 8);  // writes spark-sheet.png
    // The sheet is written only for its PNG, which then takes the name the particle file refers
    // to.
    std::filesystem::rename(dir_.path() / (unique("spark-sheet") + ".png"), dir_.path() / texture);
    write(name,
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
          "<key>maxParticles</key><integer>40</integer>"
          "<key>angle</key><real>90</real><key>angleVariance</key><real>20</real>"
          "<key>duration</key><real>-1</real>"
          "<key>blendFuncSource</key><integer>770</integer>"
          "<key>blendFuncDestination</key><integer>1</integer>"
          "<key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>4</real>"
          "<key>sourcePositionx</key><real>10</real><key>sourcePositiony</key><real>20</real>"
          "<key>sourcePositionVariancex</key><real>5</real>"
          "<key>emitterType</key><integer>0</integer>"
          "<key>speed</key><real>120</real><key>gravityy</key><real>-300</real>"
          "<key>particleLifespan</key><real>1.5</real>"
          "<key>emissionRate</key><real>30</real>"
          "<key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>1</real>"
          "<key>textureFileName</key><string>" +
              texture +
              "</string>"
              "</dict></plist>");

    engine::ParticleSystem* a = zq_particle_clone(name.c_str());
    engine::ParticleSystem* b = zq_particle_clone(name.c_str());
    // Stops here if a clone is missing, as the loop below would dereference null.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    for (engine::ParticleSystem* p : {a, b}) {
        EXPECT_EQ(p->getTotalParticles(), 40u);
        EXPECT_EQ(p->getAngle(), 90.f);
        EXPECT_EQ(p->getAngleVar(), 20.f);
        EXPECT_EQ(p->getDuration(), -1.f);
        // The blend numbers in the file, 770 and 1, are the OpenGL factors for additive blending.
        EXPECT_EQ(p->getBlendFunc(), engine::BlendFunc::additive());
        EXPECT_EQ(p->getStartSize(), 16.f);
        EXPECT_EQ(p->getEndSize(), 4.f);
        EXPECT_EQ(p->getPosition(), engine::Vec2(10, 20));
        // The file gives only the x variance, and the y value left out reads as 0.
        EXPECT_EQ(p->getPosVar(), engine::Vec2(5, 0));
        EXPECT_EQ(p->getLife(), 1.5f);
        EXPECT_EQ(p->getEmissionRate(), 30.f);
        EXPECT_EQ(ModeProbe::speed(*p), 120.f);
        ASSERT_NE(p->getTexture(), nullptr);
    }
    EXPECT_EQ(a->getTexture(), b->getTexture()) << "clones share the texture";

    // Changes a number and a colour on one clone, so that any state shared with the other would
    // show.
    a->setAngle(10);
    a->setStartColor({0, 1, 0, 1});
    EXPECT_EQ(b->getAngle(), 90.f);
    EXPECT_EQ(b->getStartColor().r, 1.f);
    // A third clone shows that the cached system still has the file's angle of 90.
    EXPECT_EQ(zq_particle_clone(name.c_str())->getAngle(), 90.f) << "the cached system changed";
}

// A circling effect (radius mode) copies its radius block, its end colours and its spins.
TEST_F(CacheTest, RadiusModeCloneCopiesRadiiEndColoursAndSpins) {
    std::string name = unique("lights.plist");
    std::string texture = unique("dot.png");
    writeSheet(unique("dot-sheet.plist"), {}, 2, 8, 8);
    std::filesystem::rename(dir_.path() / (unique("dot-sheet") + ".png"), dir_.path() / texture);
    // Writes one numeric entry. The fractions used below, such as 0.125, are exact in binary and
    // fit the six decimals of to_string, so the values can be compared for equality.
    auto real = [](const char* key, float v) {
        return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>";
    };
    write(name,
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
          "<key>maxParticles</key><integer>12</integer>"
          "<key>emitterType</key><integer>1</integer>" +
              real("maxRadius", 150) + real("maxRadiusVariance", 15) + real("minRadius", 30) +
              real("minRadiusVariance", 3) + real("rotatePerSecond", 90) +
              real("rotatePerSecondVariance", 9) + real("finishColorRed", 0.25f) +
              real("finishColorGreen", 0.5f) + real("finishColorBlue", 0.75f) +
              real("finishColorAlpha", 0.125f) + real("finishColorVarianceRed", 0.5f) +
              real("finishColorVarianceAlpha", 0.25f) + real("rotationStart", 10) +
              real("rotationStartVariance", 2) + real("rotationEnd", 720) +
              real("rotationEndVariance", 45) + real("particleLifespan", 2) +
              "<key>textureFileName</key><string>" + texture + "</string></dict></plist>");

    engine::ParticleSystem* source = zq_particle_clone(name.c_str());
    ASSERT_NE(source, nullptr);
    // Cloned a second time, now from a system instead of a file name, so each value has to survive
    // the copy itself.
    engine::ParticleSystem* c = zq_particle_clone(source);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getEmitterMode(), engine::ParticleSystem::EmitterMode::Radius);
    // The file's maximum radius is the start radius and its minimum the end radius, so particles
    // move inwards from 150 to 30.
    EXPECT_EQ(ModeProbe::radius(*c), (std::vector<float>{150, 15, 30, 3, 90, 9}));
    EXPECT_EQ(channels(c->getEndColor()), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.125f}));
    // Only the red and alpha variances are in the file, so green and blue stay 0.
    EXPECT_EQ(channels(c->getEndColorVar()), (std::vector<float>{0.5f, 0, 0, 0.25f}));
    EXPECT_EQ(c->getStartSpin(), 10.f);
    EXPECT_EQ(c->getStartSpinVar(), 2.f);
    EXPECT_EQ(c->getEndSpin(), 720.f);
    EXPECT_EQ(c->getEndSpinVar(), 45.f);
}

TEST_F(CacheTest, MissingParticleFileGivesNoClone) {
    EXPECT_EQ(zq_particle_clone(unique("nothing.plist").c_str()), nullptr);
    // The cast picks the overload that takes a system, since a bare nullptr would fit the file
    // name version as well.
    EXPECT_EQ(zq_particle_clone(static_cast<engine::ParticleSystem*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace layout_test
