// Fixture of the layout tests that need GL: a headless host whose renderer and view are set on
// the Director (1280 x 768 frame, the game's design resolution), a temporary resource folder on
// the search path, and helpers that write small sheets into it. Each test uses its own frame
// and sheet names, since the frame and texture caches are process-wide.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/core/GLView.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MessageBox.h"
#include "morvane_layout.h"
#include "morvane_plist.h"
#include "support/TestPaths.h"

namespace layout_test {

// One frame of a test sheet: where it lies in the texture, its trim offset and untrimmed size.
struct SheetFrame {
    std::string name;
    engine::Rect rect;
    engine::Vec2 offset;
    engine::Size untrimmed;
};

// A flat quad of one colour with its corner at (x, y). Tests that probe pixels lay one under
// their scene rather than rely on what a fresh framebuffer holds.
inline engine::Sprite* quad(engine::Color4B c, float w = 1280, float h = 768, float x = 0,
                            float y = 0) {
    engine::Sprite* s = engine::Sprite::create();
    s->setTextureRect({0, 0, w, h});
    s->setColor({c.r, c.g, c.b});
    s->setAnchorPoint({0, 0});
    s->setPosition(x, y);
    return s;
}

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HostOptions options;
        options.frameSize = {1280, 768};
        ASSERT_TRUE(host_.open(options)) << "no GL ES 2.0 context";
        host_.getView().setDesignResolutionSize(1280, 768, engine::ResolutionPolicy::NoBorder);
        engine::FileUtils::instance().addSearchPath(dir_.path().string());
        engine::MessageBox::clearShown();
        __zq_layout_reset();
        zq_content_size_pos_init();
    }

    void TearDown() override {
        // The host drops the engine's caches with its context. Everything else that holds
        // textures lets go first, so that none outlives the context it belongs to: ending the
        // Director runs the exit hooks (the library's caches), and the frames that only the
        // sheet registry still holds are dropped.
        engine::Director* director = engine::Director::getInstance();
        director->end();
        director->mainLoop(0);
        engine::AutoreleasePool::instance().drain();
        zq_plist_remove_unused_png1();
        engine::FileUtils::instance().clearSearchPaths();
    }

    engine::GLView& view() { return host_.getView(); }
    engine::Renderer* renderer() { return host_.renderer(); }

    // Writes `name` (a sheet of the given format, 0 to 3) and its texture, a width x height
    // picture of one colour, into the resource folder.
    void writeSheet(const std::string& name, const std::vector<SheetFrame>& frames, int format = 2,
                    int width = 64, int height = 64, engine::Color4B colour = {255, 0, 0, 255}) {
        std::string base = name.substr(0, name.rfind('.'));
        std::string texture = base.substr(base.rfind('/') + 1) + ".png";
        std::filesystem::create_directories((dir_.path() / name).parent_path());
        std::ofstream out(dir_.path() / name);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            << "<key>frames</key><dict>";
        for (const SheetFrame& f : frames) {
            out << "<key>" << f.name << "</key><dict>";
            if (format == 0) {
                out << real("x", f.rect.origin.x) << real("y", f.rect.origin.y)
                    << real("width", f.rect.size.width) << real("height", f.rect.size.height)
                    << real("offsetX", f.offset.x) << real("offsetY", f.offset.y)
                    << "<key>originalWidth</key><integer>" << -f.untrimmed.width << "</integer>"
                    << "<key>originalHeight</key><integer>" << f.untrimmed.height << "</integer>";
            } else {
                out << str("frame", "{{" + num(f.rect.origin.x) + "," + num(f.rect.origin.y) +
                                        "},{" + num(f.rect.size.width) + "," +
                                        num(f.rect.size.height) + "}}")
                    << str("offset", "{" + num(f.offset.x) + "," + num(f.offset.y) + "}")
                    << str("sourceSize",
                           "{" + num(f.untrimmed.width) + "," + num(f.untrimmed.height) + "}");
                if (format == 2) out << "<key>rotated</key><false/>";
            }
            out << "</dict>";
        }
        out << "</dict><key>metadata</key><dict><key>format</key><integer>" << format
            << "</integer>" << str("textureFileName", texture) << "</dict></dict></plist>\n";
        out.close();

        std::vector<uint8_t> px(static_cast<size_t>(width * height * 4));
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = colour.r, px[i + 1] = colour.g, px[i + 2] = colour.b, px[i + 3] = colour.a;
        }
        engine::RefPtr<engine::Image> image(new engine::Image);
        image->release();
        image->initWithRawData(px.data(), width, height, true);
        std::string folder =
            name.find('/') == std::string::npos ? "" : name.substr(0, name.rfind('/') + 1);
        ASSERT_TRUE(image->saveToFile((dir_.path() / (folder + texture)).string(), true));
    }

    // A unique prefix for the frame and sheet names of the running test.
    static std::string unique(const std::string& base) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->name()) + "-" + base;
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        return name;
    }

    // Writes the current frame to the test output folder under the test's name.
    std::string saveFrame(const std::string& suffix = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string(info->test_suite_name()) + "." + info->name() + suffix + ".png";
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        std::string path = (testing_support::outputDir() / name).string();
        host_.saveScreenshot(path, false);
        return path;
    }

    // The framebuffer pixel at (x, y), y from the bottom.
    engine::Color4B pixel(int x, int y) {
        auto px = renderer()->readPixels(x, y, 1, 1);
        return {px[0], px[1], px[2], px[3]};
    }

    bool ended() {
        engine::Director::getInstance()->mainLoop(1.f / 60);
        return engine::Director::getInstance()->isEnded();
    }

    testing_support::TempDir dir_;
    engine::EglHeadlessHost host_;

private:
    static std::string num(float v) {
        std::string s = std::to_string(v);
        return s;
    }
    static std::string real(const char* key, float v) {
        return std::string("<key>") + key + "</key><real>" + num(v) + "</real>";
    }
    static std::string str(const char* key, const std::string& v) {
        return std::string("<key>") + key + "</key><string>" + v + "</string>";
    }
};

}  // namespace layout_test
