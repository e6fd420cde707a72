// The list of page composites written in review mode.
#include "Pages.h"

namespace artgen {

std::vector<PageReview> pageReviews() {
    return {titleReview(),   slotReview(),   rewardReview(), jackpotReview(), mainReview(),
            mapSeamReview(), mapFogReview(), shopReview(),   storeReview(),   selectReview(),
            unlockReview(),  helpReview(),   flyingReview(), introReview(),   resultsReview(),
            nothingReview(), chestReview(),  jigsawReview(), wheelReview(),   pokerReview(),
            quizReview()};
}

}  // namespace artgen
