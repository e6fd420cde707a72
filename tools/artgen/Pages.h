// One description per page: the sheets it loads, each frame with its size, its place on the
// page and how it is drawn, and the composite that shows the page for review.
#pragma once

#include <vector>

#include "Atlas.h"
#include "Review.h"

namespace artgen {

Sheet titleSheet();     // peginPage.plist
Sheet slotSheet();      // show.plist
Sheet lineSheet();      // line.plist
Sheet mainSheet();      // page_1.plist
Sheet mapSheet(int n);  // map/map<n>.plist
Sheet shopSheet();      // kuang.plist
Sheet selectSheet();    // minigame.plist
Sheet helpSheet();      // help.plist
Sheet flyingSheet();    // game/flying.plist
Sheet chestSheet();     // game/chest.plist
Sheet jigsawSheet();    // game/jigsaw.plist
Sheet wheelSheet();     // game/bigWheel.plist
Sheet pokerSheet();     // game/poker.plist
Sheet quizSheet();      // game/shuanshi.plist

// The program's icon, icon/tarvolo.png (256 x 256): the title page's emblem.
void writeIcon(const std::filesystem::path& dir, Fonts& fonts);

// The review composites of every page.
std::vector<PageReview> pageReviews();
PageReview titleReview();
PageReview slotReview();
PageReview rewardReview();
PageReview jackpotReview();
PageReview flyingReview();
PageReview introReview();
PageReview resultsReview();
PageReview nothingReview();
PageReview mainReview();
PageReview mapSeamReview();
PageReview mapFogReview();
PageReview shopReview();
PageReview storeReview();
PageReview selectReview();
PageReview unlockReview();
PageReview helpReview();
PageReview chestReview();
PageReview jigsawReview();
PageReview wheelReview();
PageReview pokerReview();
PageReview quizReview();

// The slot machine's reel window and the geometry the slot page derives from it.
namespace reels {
inline constexpr int W = 820, H = 420;
// Centres of the five columns and three rows relative to the window's centre (y up), as
// the page computes them from the window's size.
double columnX(int reel);  // reel 1..5
double rowY(int row);      // row 0 top .. 2 bottom
}  // namespace reels

}  // namespace artgen
