// The list of page composites written in review mode.
#include "Pages.h"

namespace artgen {

std::vector<PageReview> pageReviews() {
    return {titleReview(),  slotReview(),  rewardReview(),  jackpotReview(),
            flyingReview(), introReview(), resultsReview(), nothingReview()};
}

}  // namespace artgen
