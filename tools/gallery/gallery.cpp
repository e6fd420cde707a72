// gallery: shows every sprite sheet of the resources the way the pages place its elements.
//
//   gallery [--headless] [--size WxH] [--resources DIR] [--out DIR] [--sheet NAME] [--hold N]
//
// For each sheet (every property list under the resources folder that has "frames", particle
// descriptions and fonts aside) a scene shows each "png1" frame as the pages do: a ZqSprite
// from the sheet and the frame name, standing at zq_pos(zq_point_of(name)), in the sheet's
// order (later frames on top). Under the frames lie the view (dark) and the pos rect's outline
// (magenta); the sheet's name is printed in a corner. Each
// scene is written to OUT/<sheet>.png (slashes become '_'). In a window every sheet stays up
// for --hold frames (90 by default) so it can be looked at; --headless renders offscreen.
// --size is the window in pixels (1280x768 by default): try 1024x768 and 1136x640 to see the
// layout on 4:3 and 16:9 screens.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "ZqSprite.h"
#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/host/SdlWindowHost.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MessageBox.h"
#include "engine/services/PropertyList.h"
#include "morvane_init.h"
#include "morvane_layout.h"
#include "morvane_plist.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    engine::HostOptions host;
    bool headless = false;
    std::string resources;
    std::string out = "gallery";
    std::string only;
    int hold = 90;
};

struct Sheet {
    std::string name;                 // resource name, relative to the resources folder
    std::vector<std::string> frames;  // K names, in sheet order
};

bool parseSize(const char* text, engine::Size* out) {
    int w = 0, h = 0;
    char extra = 0;
    if (std::sscanf(text, "%dx%d%c", &w, &h, &extra) != 2 || w <= 0 || h <= 0 || w > 8192 ||
        h > 8192) {
        return false;
    }
    *out = engine::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

// Every sprite sheet below root, by name.
std::vector<Sheet> findSheets(const fs::path& root, const std::string& only) {
    std::vector<Sheet> sheets;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".plist") continue;
        std::string name = fs::relative(it->path(), root).generic_string();
        if (!only.empty() && name != only) continue;
        engine::PlistValue plist = engine::PropertyList::parseFile(it->path().string());
        const engine::PlistValue& frames = plist["frames"];
        if (!frames.isDict() || frames.size() == 0) continue;
        Sheet sheet{name, {}};
        for (const auto& [frame, d] : frames.dict()) sheet.frames.push_back(frame);
        sheets.push_back(std::move(sheet));
    }
    std::sort(sheets.begin(), sheets.end(),
              [](const Sheet& a, const Sheet& b) { return a.name < b.name; });
    return sheets;
}

engine::LayerColor* panel(engine::Rect r, engine::Color4B c) {
    engine::LayerColor* layer = engine::LayerColor::create(c, r.size.width, r.size.height);
    layer->setPosition(r.origin);
    return layer;
}

// Thin bars along the edges of r.
void outline(engine::Node* parent, engine::Rect r, engine::Color4B c) {
    const float w = 2;
    parent->addChild(panel({r.minX(), r.minY(), r.size.width, w}, c));
    parent->addChild(panel({r.minX(), r.maxY() - w, r.size.width, w}, c));
    parent->addChild(panel({r.minX(), r.minY(), w, r.size.height}, c));
    parent->addChild(panel({r.maxX() - w, r.minY(), w, r.size.height}, c));
}

engine::Scene* sheetScene(const Sheet& sheet) {
    engine::Scene* scene = engine::Scene::create();
    engine::Vec2 vo = zq_view_origin();
    engine::Size vs = zq_view_size();
    scene->addChild(panel({vo.x, vo.y, vs.width, vs.height}, {24, 20, 34, 255}));
    engine::Vec2 po = zq_pos_origin();
    engine::Size ps = zq_pos_size();
    outline(scene, {po.x, po.y, ps.width, ps.height}, {255, 0, 160, 255});

    zq_add_plist(sheet.name.c_str(), -1, -1);
    for (const std::string& frame : sheet.frames) {
        std::string png1 = frame + "1";
        if (ZqSprite* s = ZqSprite::ddcreate(nullptr, 0, sheet.name.c_str(), png1.c_str()))
            scene->addChild(s);
    }

    std::string caption = sheet.name + "  (" + std::to_string(sheet.frames.size()) + " frames)";
    if (engine::LabelTTF* label = engine::LabelTTF::create(caption, "DejaVu Sans", 20)) {
        label->setAnchorPoint({0, 1});
        label->setPosition(zq_view_lt_relate(12, -10));
        label->setColor({255, 255, 255});
        scene->addChild(label, 1);
    }
    return scene;
}

std::string shotName(const std::string& sheet) {
    std::string name = sheet.substr(0, sheet.rfind('.'));
    std::replace(name.begin(), name.end(), '/', '_');
    return name + ".png";
}

template <typename Host>
int show(Host& host, const Options& options) {
    engine::Director* director = engine::Director::getInstance();
    host.getView().setDesignResolutionSize(1280, 768, engine::ResolutionPolicy::NoBorder);
    // As the game starts: one frame name may stand in several sheets.
    zq_disable_FrameNameToPlist_check();
    zq_init();

    // The resources the engine itself would find: the environment's, else the build tree's.
    std::string root = options.resources;
    if (root.empty()) {
        const char* env = std::getenv("TARVOLO_RESOURCES");
        root = env && *env ? env : TARVOLO_DEFAULT_RESOURCE_DIR;
    }
    engine::FileUtils::instance().addSearchPath(root);
    std::vector<Sheet> sheets = findSheets(root, options.only);
    if (sheets.empty()) {
        std::fprintf(stderr, "gallery: no sprite sheets under %s\n", root.c_str());
        return 1;
    }
    fs::create_directories(options.out);

    int failures = 0;
    for (const Sheet& sheet : sheets) {
        engine::MessageBox::clearShown();
        // Frees the previous sheet's pictures, as a page change does.
        zq_plist_remove_unused_png1();
        engine::Scene* scene = sheetScene(sheet);
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        host.step(options.headless ? 2 : options.hold);
        std::string path = (fs::path(options.out) / shotName(sheet.name)).string();
        bool saved = host.saveScreenshot(path, false);
        for (const auto& m : engine::MessageBox::shown()) {
            std::fprintf(stderr, "gallery: %s: %s\n", sheet.name.c_str(), m.text.c_str());
        }
        if (!saved || !engine::MessageBox::shown().empty()) ++failures;
        std::printf("%s  %zu frames  -> %s\n", sheet.name.c_str(), sheet.frames.size(),
                    path.c_str());
        if constexpr (std::is_same_v<Host, engine::SdlWindowHost>) {
            if (host.quitRequested()) break;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    options.host.title = "Tarvolo gallery";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--size" && hasValue && parseSize(argv[i + 1], &options.host.frameSize)) {
            ++i;
        } else if (arg == "--resources" && hasValue) {
            options.resources = argv[++i];
        } else if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--sheet" && hasValue) {
            options.only = argv[++i];
        } else if (arg == "--hold" && hasValue) {
            options.hold = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr,
                         "usage: gallery [--headless] [--size WxH] [--resources DIR] [--out DIR] "
                         "[--sheet NAME] [--hold FRAMES]\n");
            return 2;
        }
    }
    if (options.headless) {
        engine::EglHeadlessHost host;
        if (!host.open(options.host)) return 1;
        return show(host, options);
    }
    {
        engine::SdlWindowHost host;
        if (host.open(options.host)) return show(host, options);
    }
    std::fprintf(stderr, "gallery: no window (no display?); rendering headless\n");
    options.headless = true;
    engine::EglHeadlessHost host;
    if (!host.open(options.host)) return 1;
    return show(host, options);
}
