// Sheet loading by name, the frame-to-sheet registry and the position look-ups.
#include "morvane_plist.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "ZqPositionsOfPlist.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PropertyList.h"
#include "morvane_log.h"

namespace {

// "调用zq_reg_plist()时，出现了大问题, plist=" + sheet + ", png=" + frame + "已存在于" + other
// sheet (registering the sheet went badly wrong: the frame is already in another sheet), GBK bytes.
constexpr const char* kFrameRegistered =
    "\xB5\xF7\xD3\xC3zq_reg_plist()"
    "\xCA\xB1\xA3\xAC\xB3\xF6\xCF\xD6\xC1\xCB\xB4\xF3\xCE\xCA\xCC\xE2, plist=%s, "
    "png=%s\xD2\xD1\xB4\xE6\xD4\xDA\xD3\xDA%s";

std::set<std::string> g_registeredPlists;
std::map<std::string, std::string> g_pngToPlist;

// Sheet names come from the game's own code: the format is one of its literals.
std::string formatted(const char* fmt, int i) {
    char name[504];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(name, sizeof name, fmt, i);
#pragma GCC diagnostic pop
    return name;
}

// Calls fn with fmt itself when literal, else with fmt formatted with each i of from..to;
// fn returns false to stop.
template <typename Fn>
void forEachSheet(const char* fmt, bool literal, int from, int to, Fn fn) {
    if (literal) {
        fn(std::string(fmt));
        return;
    }
    for (int i = from; i <= to; ++i) {
        if (!fn(formatted(fmt, i))) return;
    }
}

}  // namespace

void zq_add_plist(const char* fmt, int from, int to) {
    if (!fmt || !*fmt) return;
    forEachSheet(fmt, from == -1 || to == -1, from, to, [](const std::string& name) {
        ZqPositionsOfPlist::shareZqPositionsOfPlist()->addPlist(name.c_str());
        return true;
    });
}

void zq_plist_add(const char* fmt, int from, int to) {
    zq_add_plist(fmt, from, to);
}

void zq_reg_plist(const char* fmt, int from, int to) {
    if (!fmt || !*fmt) return;
    // Unlike loading, only both bounds at -1 mean the literal name.
    forEachSheet(fmt, from == -1 && to == -1, from, to, [](const std::string& sheet) {
        if (!g_registeredPlists.insert(sheet).second) return true;
        std::string path = engine::FileUtils::instance().fullPathForFilename(sheet);
        engine::PlistValue plist =
            path.empty() ? engine::PlistValue() : engine::PropertyList::parseFile(path);
        for (const auto& [name, frame] : plist["frames"].dict()) {
            for (const std::string& key : {name, name + "1"}) {
                auto [it, added] = g_pngToPlist.emplace(key, sheet);
                if (!added) {
                    zq_msg_gbk("", kFrameRegistered, sheet.c_str(), key.c_str(),
                               it->second.c_str());
                    return false;
                }
            }
        }
        return true;
    });
}

const char* zq_get_plist_for_png(const char* frameName) {
    if (!frameName) return nullptr;
    auto it = g_pngToPlist.find(frameName);
    return it == g_pngToPlist.end() ? nullptr : it->second.c_str();
}

engine::Vec2 zq_point_of(const char* name) {
    return name ? ZqPositionsOfPlist::shareZqPositionsOfPlist()->pointOf(name) : engine::Vec2();
}

engine::Size zq_size_of(const char* name) {
    return name ? ZqPositionsOfPlist::shareZqPositionsOfPlist()->sizeOf(name) : engine::Size();
}

engine::Vec2 zq_a_to_b(const char* nameA, engine::Node* nodeA, const char* nameB,
                       engine::Node* nodeB) {
    engine::Vec2 p = nodeA->getPosition() + (zq_point_of(nameB) - zq_point_of(nameA));
    if (nodeB) nodeB->setPosition(p);
    return p;
}

void zq_plist_remove_unused_png1() {
    ZqPositionsOfPlist::shareZqPositionsOfPlist()->removeUnusedFrames();
}

void zq_disable_FrameNameToPlist_check() {
    ZqPositionsOfPlist::shareZqPositionsOfPlist()->setFrameNameToPlistCheck(false);
}
