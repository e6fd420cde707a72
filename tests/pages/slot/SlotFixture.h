// The slot page booted headless: helpers to enter it, spin with real taps, choose the clock so
// that the next spin draws a grid of the test's liking, read what the reel window shows, and
// restart the game on the same settings file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "PageShow.h"
#include "PayLines.h"
#include "SlotDraw.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/GameFixture.h"

namespace game_test {

// A grid by value: screen[r][c], row 0 top, reels 1..5.
struct Grid {
    int cell[slot::ROWS][slot::REELS + 1] = {};

    static Grid rows(std::initializer_list<std::initializer_list<int>> three) {
        Grid g;
        int r = 0;
        for (const auto& row : three) {
            int c = 1;
            for (int s : row) g.cell[r][c++] = s;
            ++r;
        }
        return g;
    }
    bool operator==(const Grid& o) const {
        return std::equal(&cell[0][0], &cell[0][0] + sizeof cell / sizeof(int), &o.cell[0][0]);
    }
};

inline void PrintTo(const Grid& g, std::ostream* os) {
    for (int r = 0; r < slot::ROWS; ++r) {
        *os << (r ? " / " : "");
        for (int c = 1; c <= slot::REELS; ++c) *os << g.cell[r][c] << (c < 5 ? " " : "");
    }
}

class SlotTest : public GameTest {
public:
    using GameTest::GameTest;

    // The running slot page; a test that is elsewhere fails there.
    PageShow* show() const { return running<PageShow>(); }
    PageShow* enter() { return open<PageShow>(); }
    Grid shown() const {
        Grid g;
        std::copy(&show()->screen[0][0], &show()->screen[0][0] + sizeof g.cell / sizeof(int),
                  &g.cell[0][0]);
        return g;
    }
    void setScreen(const Grid& g) {
        std::copy(&g.cell[0][0], &g.cell[0][0] + sizeof g.cell / sizeof(int),
                  &show()->screen[0][0]);
    }

    void spin() { tap(show()->getSpinButton()); }
    // A spin whose end-of-spin handler reads `grid`: the reels run, and just before the end
    // the grid under them is set.
    void spinOnto(const Grid& grid) {
        spin();
        advance(4.9);
        setScreen(grid);
        advance(0.1);
    }

    // Sets the clock so that the next spin (with `item` in use) draws a grid for which `want`
    // holds, and returns that grid: the draw depends on the clock's microseconds alone.
    template <class Want>
    Grid clockForSpin(Want want, int item = 0) {
        for (int us = 0; us < 1'000'000; ++us) {
            Grid g;
            ZqGenerator gen;
            const uint64_t now = static_cast<uint64_t>(kStart) * 1'000'000 + us;
            slot::number(gen, slot::spinSeed(now), true, item, g.cell, nullptr);
            if (want(g)) {
                engine::Clock::setTime({kStart, us});
                return g;
            }
        }
        ADD_FAILURE() << "no clock in the second gives such a grid";
        return {};
    }

    // What the reel window shows: per reel, the symbols of the strip sprites inside the clip,
    // top first.
    Grid window() const {
        Grid g;
        const engine::Node* frame = show()->getReelWindow();
        const float h = frame->getContentSize().height;
        const float low = frame->getPositionY() - h / 2 + 10, high = low + h - 20;
        for (int c = 1; c <= slot::REELS; ++c) {
            std::vector<std::pair<float, int>> inside;
            for (engine::Node* n : show()->getReelLayer(c)->getChildren()) {
                const float y = onScreen(n).y;
                if (y > low && y < high) inside.push_back({-y, symbolOf(n)});
            }
            std::sort(inside.begin(), inside.end());
            for (int r = 0; r < slot::ROWS && r < static_cast<int>(inside.size()); ++r)
                g.cell[r][c] = inside[r].second;
            EXPECT_EQ(inside.size(), 3u) << "reel " << c;
        }
        return g;
    }
    static int symbolOf(const engine::Node* n) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(n);
        for (int s = 1; sprite && s <= slot::SYMBOL_COUNT; ++s) {
            char name[16];
            std::snprintf(name, sizeof name, "p8-%02d.png", s);
            if (sprite->isFrameDisplayed(
                    engine::SpriteFrameCache::instance().spriteFrameByName(name)))
                return s;
        }
        return 0;
    }

    // The line picture of line L and a cell frame, in the line layer.
    engine::Node* linePicture(int line) const {
        return show()->getLineLayer()->getChildByTag(PageShow::kLineTagBase + line);
    }
    engine::Node* cellFrame(int row, int reel) const {
        return show()->getLineLayer()->getChildByTag(show()->cellFrameTag[row][reel]);
    }
    std::vector<int> visibleLines() const {
        std::vector<int> lines;
        for (int l = 1; l <= slot::LINE_COUNT; ++l)
            if (linePicture(l)->isVisible()) lines.push_back(l);
        return lines;
    }

    // The game torn down and booted again on the same settings file, as after the process
    // was killed; `whileDown` runs between the two, when no part of the game holds the files.
    void restart(const std::function<void()>& whileDown = {}) {
        host_.reset();
        __zq_scene_stack_clear();
        if (whileDown) whileDown();
        ASSERT_TRUE(engine::SettingsStore::instance().open(settingsFile()));
        host_ = std::make_unique<engine::EglHeadlessHost>();
        ASSERT_TRUE(host_->open(options_));
    }

    // The effects played since the last clear, by path.
    static std::vector<std::string> effects() {
        std::vector<std::string> paths;
        for (const auto& call : engine::AudioEngine::instance().calls())
            if (call.op == engine::AudioEngine::Op::PlayEffect) paths.push_back(call.path);
        return paths;
    }
};

}  // namespace game_test
