// The names of every resource the game loads: each sprite sheet with its frames, the bitmap
// fonts, the particle descriptions and the sounds. The generator writes exactly these sheets
// and frames (it stops when a page layout and this list disagree), and the resource test
// loads every name of it, so this list is the one place where a resource name is spelled.
#pragma once

#include <string>
#include <vector>

namespace artgen {

struct SheetNames {
    std::string sheet;                // e.g. "show.plist"
    std::vector<std::string> frames;  // e.g. "p6-04.png"; the ".png1" twins are derived
};

// One name made by a pattern holding one "%d" or "%02d", as the pages build their names.
inline std::string fmtName(const std::string& fmt, int i) {
    std::string n = std::to_string(i);
    std::string::size_type at = fmt.find("%02d");
    if (at != std::string::npos) {
        if (n.size() < 2) n = "0" + n;
        return fmt.substr(0, at) + n + fmt.substr(at + 4);
    }
    at = fmt.find("%d");
    if (at == std::string::npos) return fmt;
    return fmt.substr(0, at) + n + fmt.substr(at + 2);
}

// Names made by one pattern with an int running from `from` to `to` (inclusive).
inline std::vector<std::string> nameRange(const char* fmt, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(fmtName(fmt, i));
    return out;
}

inline std::vector<std::string> joinNames(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline std::vector<SheetNames> manifestSheets() {
    std::vector<SheetNames> sheets = {
        {"peginPage.plist", joinNames({{"p1-01.png", "p1-02.png", "p1-03.png", "p1-06.png"},
                                       nameRange("p1-%02d.png", 7, 10)})},
        {"show.plist", joinNames({{"p6-01.png", "p6-02.png", "p6-03.png", "p6-03-01.png"},
                                  nameRange("p6-%02d.png", 4, 9),
                                  {"p6-09-01.png", "p6-09-02.png"},
                                  nameRange("p6-%02d.png", 12, 20),
                                  nameRange("p6-%02d.png", 22, 26),
                                  {"p7-22.png"},
                                  nameRange("p8-%02d.png", 1, 13),
                                  {"p11-04.png", "p11-05.png", "p22-21.png", "p23-07.png",
                                   "p1-10.png", "p1-11.png", "p4-07.png"}})},
        {"line.plist", nameRange("p7-%02d.png", 1, 21)},
        {"page_1.plist", joinNames({nameRange("p5-%02d.png", 1, 8),
                                    {"p1-05.png"},
                                    nameRange("p3-01-%02d.png", 1, 5),
                                    nameRange("p3-02-%02d.png", 1, 5),
                                    nameRange("p3-03-%02d.png", 1, 5),
                                    nameRange("p3-04-%02d.png", 1, 5),
                                    nameRange("p3-05-%02d.png", 1, 5),
                                    nameRange("p3-06-%02d.png", 1, 5),
                                    nameRange("p3-07-%02d.png", 1, 5),
                                    nameRange("p4-%02d.png", 1, 6),
                                    {"p10-02.png", "p10-03.png", "p10-10.png", "p10-11.png"}})},
        {"kuang.plist",
         joinNames(
             {nameRange("p9-%02d.png", 1, 8), {"p10-01.png"}, nameRange("p10-%02d.png", 3, 9)})},
        {"minigame.plist", joinNames({nameRange("p12-%02d.png", 1, 6),
                                      {"p12-08.png", "p12-17.png", "p12-18.png", "p12-19.png",
                                       "p23-08.png", "p11-02.png", "p11-03.png"}})},
        {"help.plist", joinNames({{"p22-01.png", "p22-03.png", "p22-04.png", "p22-05.png"},
                                  nameRange("p22-%02d.png", 9, 19)})},
        {"game/flying.plist", joinNames({{"p11-01.png"},
                                         nameRange("p11-%02d.png", 5, 16),
                                         nameRange("p12-%02d.png", 9, 13),
                                         {"p12-16.png", "p13-09.png"},
                                         nameRange("p20-%02d.png", 1, 9),
                                         nameRange("p21-%02d.png", 1, 6),
                                         {"p21-08.png", "p22-20.png", "zz.png"}})},
        {"game/chest.plist", nameRange("p13-%02d.png", 1, 8)},
        {"game/jigsaw.plist", nameRange("p15-%02d.png", 1, 30)},
        {"game/bigWheel.plist", nameRange("p16-%02d.png", 1, 6)},
        {"game/poker.plist", joinNames({nameRange("p14-%02d.png", 1, 19), {"p14-21.png"}})},
        {"game/shuanshi.plist", nameRange("p17-%02d.png", 1, 7)},
    };
    for (int i = 1; i <= 9; ++i) {
        sheets.push_back({fmtName("map/map%d.plist", i), {fmtName("p2-%02d.png", i)}});
    }
    return sheets;
}

inline std::vector<std::string> manifestFonts() {
    // The two bitmap fonts of the labels and the TTF that text sprites and buttons load.
    return {"font/Dfpopw5-32.fnt", "font/Dfpopw5-64.fnt", "fonts/Arial.ttf"};
}

inline std::vector<std::string> manifestParticles() {
    return {"lizi/jiangchi.plist", "lizi/daoju.plist", "lizi/cityLight.plist"};
}

inline std::vector<std::string> manifestSounds() {
    return joinNames({{"music/reelspin_normal_1.wav"},
                      nameRange("music/reel_stop_tone_%02d.wav", 1, 5),
                      {"music/button.wav", "music/swin.wav", "music/mwin.wav", "music/poker.wav",
                       "music/jisuan.wav", "music/cats_bonus.wav", "music/Slots_Underwater.wav",
                       "music/kaibaoxiang.wav", "music/pingtu.wav", "music/pp.wav",
                       "music/zhuanpan.wav", "music/zhuanpan_win.wav"}});
}

}  // namespace artgen
