// Particle systems from description plists: emission rate and duration, gravity and radius
// motion, position types, textures from a file or embedded data, remove-on-finish, errors.
#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/scene/ParticleSystem.h"
#include "engine/services/Log.h"
#include "support/SceneFixture.h"

namespace render_test {
namespace {

using engine::ParticleSystem;

// Three input bytes become one 24-bit number, then four characters of 6 bits. A missing second or
// third byte counts as 0 in the number and shows as '=', so a single leftover byte gives two
// characters and "==".
std::string base64(const std::vector<uint8_t>& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        const uint32_t n = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) |
                           (i + 2 < in.size() ? in[i + 2] : 0);
        out += k[n >> 18 & 63];
        out += k[n >> 12 & 63];
        out += i + 1 < in.size() ? k[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? k[n & 63] : '=';
        // The size includes the line breaks already added, hence the period of 77: the first break
        // comes after 19 groups, at size 76, and the next at size 153, which is 76 again modulo
        // 77.
        if (out.size() % 77 == 76)
            out += '\n';  // designers wrap the data; the reader must not mind
    }
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream s{};
    // 15 is the largest window zlib offers, and adding 16 to it selects the gzip header and
    // trailer instead of zlib's own.
    deflateInit2(&s, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the worst case for the stream as set up, so it has to follow
    // deflateInit2(). With that much room one Z_FINISH call completes the job, and total_out then
    // tells how much of the buffer to keep.
    std::vector<uint8_t> out(deflateBound(&s, in.size()) + 32);
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

class ParticleTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        makeImage(8, 8, [](int, int) {
            return kWhite;
        })->saveToFile((dir_.path() / "spark.png").string(), true);
        std::ifstream in(dir_.path() / "spark.png", std::ios::binary);
        // Reading the file back makes the embedded data hold the same PNG bytes as spark.png.
        const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        embedded_ = base64(gzip(png));
        // The same picture with a header claiming 16000 x 16000 pixels (1 GB of RGBA).
        std::vector<uint8_t> huge = png;
        // A PNG keeps width and height as big-endian 32-bit numbers at offsets 16 and 20. 16000 is
        // written as the bytes 0, 0, 62, 128.
        for (int at : {16, 20})
            for (int i = 0; i < 4; ++i) huge[at + i] = static_cast<uint8_t>(16000 >> (24 - 8 * i));
        // The header chunk's checksum covers its 4-byte type and 13 data bytes, 17 from offset 12,
        // and is stored at offset 29. It is redone here so that the header stays valid and the
        // claimed size, not a bad checksum, is what the reader meets.
        const uint32_t crc = static_cast<uint32_t>(crc32(0, huge.data() + 12, 17));
        for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        embeddedHuge_ = base64(gzip(huge));
        frame();
    }

    // A description: white particles of size 6, additive, from the given overrides.
    std::string describe(const std::map<std::string, std::string>& overrides) {
        std::map<std::string, std::string> v = {
            {"maxParticles", "<integer>50</integer>"},
            {"particleLifespan", "<real>1</real>"},
            {"duration", "<real>-1</real>"},
            {"emitterType", "<integer>0</integer>"},
            {"angle", "<real>90</real>"},
            {"speed", "<real>60</real>"},
            {"startParticleSize", "<real>6</real>"},
            {"finishParticleSize", "<real>-1</real>"},
            {"startColorRed", "<real>1</real>"},
            {"startColorGreen", "<real>1</real>"},
            {"startColorBlue", "<real>1</real>"},
            {"startColorAlpha", "<real>1</real>"},
            {"finishColorRed", "<real>1</real>"},
            {"finishColorGreen", "<real>1</real>"},
            {"finishColorBlue", "<real>1</real>"},
            {"finishColorAlpha", "<real>1</real>"},
            {"blendFuncSource", "<integer>770</integer>"},
            {"blendFuncDestination", "<integer>1</integer>"},
            {"textureFileName", "<string>embedded.png</string>"},
            {"textureImageData", "<string>" + embedded_ + "</string>"},
        };
        for (const auto& [k, val] : overrides) {
            // An empty override takes the key out of the description altogether, which is how a
            // test leaves out the embedded texture. Other values replace the default or add a key
            // it lacks, such as gravityy.
            if (val.empty())
                v.erase(k);
            else
                v[k] = val;
        }
        std::string text = "<plist><dict>";
        for (const auto& [k, val] : v) text += "<key>" + k + "</key>" + val;
        return text + "</dict></plist>";
    }

    // Writes the description over the same fx.plist each time, so a test that loads twice relies
    // on the file being read afresh. On failure it returns null and the scene gets no child;
    // otherwise the scene holds the system, and the plain pointer is good while it stays there.
    ParticleSystem* load(const std::map<std::string, std::string>& overrides,
                         engine::Vec2 at = {64, 20}) {
        writeText(dir_.path() / "fx.plist", describe(overrides));
        ParticleSystem* p = ParticleSystem::create("fx.plist");
        if (p) {
            p->setPosition(at);
            scene_->addChild(p);
        }
        return p;
    }

    std::string embedded_;
    std::string embeddedHuge_;
};

// At 60 frames a second, 30 frames are 0.5 s and give 25 births at 50 a second. From 1 s on,
// deaths balance births at about 50. By frame 121, about 2 s, emission has ended, and the last
// particles, born by 1.5 s, are dead well before frame 182.
TEST_F(ParticleTest, EmitsAtItsRateUpToItsTotalAndStopsAfterItsDuration) {
    ParticleSystem* p = load({{"duration", "<real>1.5</real>"}});
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 50.f);  // total / life
    frame(30);
    EXPECT_NEAR(static_cast<int>(p->getParticleCount()), 25, 1);
    frame(60);
    EXPECT_TRUE(p->isActive());
    EXPECT_NEAR(static_cast<int>(p->getParticleCount()), 50, 3) << "steady: births match deaths";
    frame(31);
    EXPECT_FALSE(p->isActive());
    frame(61);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), scene_.get()) << "stays without remove-on-finish";
}

TEST_F(ParticleTest, AFinishedSystemRemovesItselfWhenAsked) {
    // The reference keeps the system alive after the scene lets go of it, so getParent() can still
    // be asked at the end. Emission lasts 12 frames and the last particle dies by about frame 30,
    // between the two checks at 10 and 50.
    engine::RefPtr<ParticleSystem> p =
        load({{"duration", "<real>0.2</real>"}, {"particleLifespan", "<real>0.3</real>"}});
    ASSERT_TRUE(p);
    p->setAutoRemoveOnFinish(true);
    frame(10);
    EXPECT_EQ(p->getParent(), scene_.get());
    frame(40);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleTest, GravityModeParticlesFlyAlongTheirAngle) {
    ParticleSystem* p = load({});
    ASSERT_NE(p, nullptr);
    // 70 frames are longer than the 1 s lifespan, so the oldest particles have covered the whole
    // column. At 60 a second and 50 births a second they lie 1.2 apart, and with size 6 they
    // overlap without gaps.
    frame(70);
    // Speed 60 up for up to a second from y 20: a column of light from 20 to 80.
    EXPECT_GT(pixel(64, 50).r, 128);
    EXPECT_GT(pixel(64, 75).r, 128);
    EXPECT_LT(pixel(64, 95).r, 20);
    EXPECT_LT(pixel(40, 50).r, 20);

    // With no speed of their own, particles fall 50 t² below y 120: they pass y 100 after about
    // 0.63 s and reach y 70 at 1 s. The first system still emits at x 64, clear of the pixels read
    // at x 30.
    ParticleSystem* fall = load({{"angle", "<real>0</real>"},
                                 {"speed", "<real>0</real>"},
                                 {"gravityy", "<real>-100</real>"}},
                                {30, 120});
    frame(60);
    EXPECT_GT(pixel(30, 100).r, 128) << "gravity pulls them down";
    EXPECT_LT(pixel(30, 124).r, 20);
    (void)fall;
}

// Equal radii and no rotation hold all the particles at one spot, 64 - 30 = 34. The dark pixels at
// the centre and at x 94 rule out a radius that is ignored or applied to the other side.
TEST_F(ParticleTest, RadiusModeParticlesCircleTheEmitter) {
    ParticleSystem* p = load({{"emitterType", "<integer>1</integer>"},
                              {"maxRadius", "<real>30</real>"},
                              {"minRadius", "<real>30</real>"},
                              {"rotatePerSecond", "<real>0</real>"},
                              {"angle", "<real>0</real>"}},
                             {64, 64});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::EmitterMode::Radius);
    frame(20);
    EXPECT_GT(pixel(34, 64).r, 128) << "at angle 0 the radius puts them 30 to the left";
    EXPECT_LT(pixel(64, 64).r, 20);
    EXPECT_LT(pixel(94, 64).r, 20);
}

// The explicit rate matters: 50 particles over a 10 s life would give 5 a second, half a particle
// in 0.1 s. At 100 a second about 10 are born, and emission is over before the emitter moves, so
// light at x 100 can only be particles that moved along.
TEST_F(ParticleTest, FreeParticlesStayWhereTheyWereBornGroupedOnesFollowTheEmitter) {
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Grouped}) {
        ParticleSystem* p = load({{"speed", "<real>0</real>"},
                                  {"particleLifespan", "<real>10</real>"},
                                  {"emissionRate", "<real>100</real>"},
                                  {"duration", "<real>0.1</real>"}},
                                 {30, 64});
        ASSERT_NE(p, nullptr);
        p->setPositionType(type);
        frame(10);
        p->setPosition(100, 64);
        frame();
        const bool free = type == ParticleSystem::PositionType::Free;
        EXPECT_EQ(pixel(30, 64).r > 128, free) << static_cast<int>(type);
        EXPECT_EQ(pixel(100, 64).r > 128, !free) << static_cast<int>(type);
        // Without this the first round's long-lived particles would still light x 30 in the
        // second.
        p->removeFromParent();
    }
}

// Comparing texture pointers shows that the system uses the cache's own entry and not a second
// copy. The first description has its embedded data removed, so the picture can only come from
// spark.png.
TEST_F(ParticleTest, TheTextureComesFromItsFileBeforeTheEmbeddedData) {
    ParticleSystem* fromFile =
        load({{"textureFileName", "<string>spark.png</string>"}, {"textureImageData", ""}});
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getTexture(), engine::TextureCache::instance().addImage("spark.png"));
    ParticleSystem* embedded = load({});
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->getTexture()->pixelsWide(), 8);
    EXPECT_EQ(load({})->getTexture(), embedded->getTexture()) << "decoded once, shared";
}

TEST_F(ParticleTest, BadDescriptionsAreReportedAndGiveNoSystem) {
    // The bad counts fail in different ways: 2000000000 still fits a 32-bit int and needs an upper
    // limit, 1e300 must be caught before it is converted to an int, and a NaN makes every ordered
    // comparison false, so a check for "too small" or "too large" lets it through.
    const std::vector<std::pair<const char*, std::map<std::string, std::string>>> cases = {
        {"no texture at all",
         {{"textureFileName", "<string>gone.png</string>"}, {"textureImageData", ""}}},
        {"embedded data that is not gzip",
         {{"textureFileName", "<string>x.png</string>"},
          {"textureImageData", "<string>bm90IGd6aXA=</string>"}}},
        {"no particles", {{"maxParticles", "<integer>0</integer>"}}},
        {"absurdly many particles", {{"maxParticles", "<integer>2000000000</integer>"}}},
        {"a particle count no int holds", {{"maxParticles", "<real>1e300</real>"}}},
        {"a particle count that is no number", {{"maxParticles", "<real>nan</real>"}}},
        {"unknown emitter type", {{"emitterType", "<integer>7</integer>"}}},
    };
    for (const auto& [what, overrides] : cases) {
        // A fresh capture per case, so a message from an earlier case cannot satisfy this one.
        engine::LogCapture log;
        EXPECT_EQ(load(overrides), nullptr) << what;
        EXPECT_FALSE(log.entries().empty()) << what;
    }
    {
        // An embedded picture that claims too many pixels is refused on its header alone.
        engine::LogCapture log;
        EXPECT_EQ(load({{"textureFileName", "<string>huge.png</string>"},
                        {"textureImageData", "<string>" + embeddedHuge_ + "</string>"}}),
                  nullptr);
        // Null alone would also follow from a failed decode; the word in the log ties the result
        // to the size check.
        EXPECT_TRUE(log.contains("refused"));
    }
    engine::LogCapture log;
    EXPECT_EQ(ParticleSystem::create("none.plist"), nullptr);
}

// Numbers that are no numbers must not reach the byte conversion of colours undefined (the
// sanitizer builds stop on that); such particles just draw as if the channel were 0.
TEST_F(ParticleTest, NonFiniteColoursAndSizesDrawWithoutFault) {
    // 1e300 is finite as a double but far beyond a float's range of about 3.4e38.
    ParticleSystem* p = load({{"startColorRed", "<real>nan</real>"},
                              {"finishColorGreen", "<real>inf</real>"},
                              {"startColorVarianceBlue", "<real>-inf</real>"},
                              {"startParticleSize", "<real>1e300</real>"}});
    ASSERT_NE(p, nullptr);
    frame(20);
    // Particles must be alive, or the odd values would never have been put to use.
    EXPECT_GT(p->getParticleCount(), 0u);
}

// A library copies systems field by field, mode blocks included; the copy must behave alike.
class CopyingSystem : public ParticleSystem {
public:
    static CopyingSystem* copyOf(ParticleSystem* source) {
        auto* c = new CopyingSystem;
        // Initialising comes first so that the source's settings replace the defaults and not the
        // other way round.
        c->initWithTotalParticles(source->getTotalParticles());
        const ParticleSystem& s = *source;
        // Both mode blocks are copied whichever is in use; setEmitterMode() below picks the one
        // that counts. Position and variances are not carried over, so the caller places the copy.
        c->modeA_ = gravityModeOf(*source);
        c->modeB_ = radiusModeOf(*source);
        c->setTexture(s.getTexture());
        c->setAngle(s.getAngle());
        c->setDuration(s.getDuration());
        c->setBlendFunc(s.getBlendFunc());
        c->setStartColor(s.getStartColor());
        c->setEndColor(s.getEndColor());
        c->setStartSize(s.getStartSize());
        c->setEndSize(s.getEndSize());
        c->setEmitterMode(s.getEmitterMode());
        c->setLife(s.getLife());
        c->setEmissionRate(s.getEmissionRate());
        // The pool now holds the new object's reference, so the caller has to add the copy to a
        // parent to keep it.
        c->autorelease();
        return c;
    }
};

// After t seconds a particle is 60 t up and 20 t² to the right. At height 20 the drift is about 2,
// which leaves the pixel 8 to the right dark; at height 40 it is about 9, which lights it. The two
// heights thus compare one dark and one lit pixel.
TEST_F(ParticleTest, ACopyMadeFromTheSettingsDrawsLikeTheOriginal) {
    ParticleSystem* original = load({{"gravityx", "<real>40</real>"}}, {40, 20});
    ASSERT_NE(original, nullptr);
    CopyingSystem* copy = CopyingSystem::copyOf(original);
    copy->setPosition(90, 20);
    scene_->addChild(copy);
    frame(60);
    EXPECT_NEAR(static_cast<int>(copy->getParticleCount()),
                static_cast<int>(original->getParticleCount()), 1);
    // Both drift right under the x gravity by the same amount.
    for (int dy : {20, 40}) {
        EXPECT_EQ(pixel(40 + 8, 20 + dy).r > 100, pixel(90 + 8, 20 + dy).r > 100) << dy;
    }
}

}  // namespace
}  // namespace render_test
