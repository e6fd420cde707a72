// The generated resources through the engine's readers: every sheet loads with its texture,
// every particle description makes a system, every bitmap font makes a label; and the title
// sheet, drawn at its design positions, is written out to be looked at.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/PropertyList.h"
#include "support/SceneFixture.h"

namespace render_test {
namespace {

namespace fs = std::filesystem;

// Drives the generated files through the engine inside the fixture that RenderTest sets up. Files
// are found by extension under the resource folder, so a new one is covered without being listed
// here. Sheets go into the shared SpriteFrameCache first, since sprites are then created from
// frame names alone. When the resource folder is absent the tests skip.
class EngineReaders : public RenderTest {
protected:
    EngineReaders() : RenderTest(1280, 768) {}
    void SetUp() override {
        RenderTest::SetUp();
        if (!fs::is_directory(testing_support::resourceDir()))
            GTEST_SKIP() << "no generated resources";
        // The design size equals the size given to RenderTest, and the title test relies on it
        // when it takes (640, 384) as the centre.
        host_.getView().setDesignResolutionSize(1280, 768, engine::ResolutionPolicy::NoBorder);
    }
    std::vector<fs::path> filesEndingIn(const std::string& ext) {
        std::vector<fs::path> out;
        for (const auto& e : fs::recursive_directory_iterator(testing_support::resourceDir())) {
            // ext includes the dot and is matched case-sensitively.
            if (e.path().extension() == ext) out.push_back(e.path());
        }
        return out;
    }
};

TEST_F(EngineReaders, EverySheetParticleDescriptionAndFontLoads) {
    size_t sheets = 0, effects = 0;
    for (const fs::path& p : filesEndingIn(".plist")) {
        const engine::PlistValue v = engine::PropertyList::parseFile(p.string());
        ASSERT_TRUE(v.isDict()) << p;
        // Sheets and particle descriptions share the .plist extension, so the top-level keys tell
        // them apart. A plist with neither key only has to parse as a dictionary.
        if (v.contains("frames")) {
            EXPECT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(p.string()))
                << p;
            ++sheets;
        } else if (v.contains("maxParticles")) {
            EXPECT_NE(engine::ParticleSystem::create(p.string()), nullptr) << p;
            ++effects;
        }
    }
    // Without these counts, a folder holding no sheets or no effects would pass unnoticed.
    EXPECT_GT(sheets, 0u);
    EXPECT_GT(effects, 0u);
    for (const fs::path& p : filesEndingIn(".fnt")) {
        engine::Label* label = engine::Label::create("0123456789", p.string());
        ASSERT_NE(label, nullptr) << p;
        EXPECT_GT(label->getContentSize().width, 0) << p;
    }
}

TEST_F(EngineReaders, TheTitleSheetDrawnAtItsDesignPositions) {
    const std::string sheet = (testing_support::resourceDir() / "peginPage.plist").string();
    if (!fs::exists(sheet)) GTEST_SKIP() << "no title sheet";
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet));
    engine::Scene* scene = engine::Scene::create();
    size_t drawn = 0;
    // The sheet is parsed again here just to list its frame names.
    const engine::PlistValue parsed = engine::PropertyList::parseFile(sheet);
    for (const auto& [name, d] : parsed["frames"].dict()) {
        engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(s, nullptr) << name;
        // Full-design exports: the untrimmed box is the design, centred.
        s->setPosition(640, 384);
        scene->addChild(s);
        ++drawn;
    }
    engine::Director::getInstance()->runWithScene(scene);
    // The scene has to be running before this step, which draws the frame that the checks below
    // inspect.
    host_.step();
    EXPECT_GT(drawn, 0u);
    // All the sprites use the one sheet texture, so the renderer can batch them; a second call
    // would mean that the batch was broken.
    EXPECT_EQ(renderer()->lastFrame().drawCalls, 1u) << "one sheet, one draw call";
    saveFrame();
}

}  // namespace
}  // namespace render_test
