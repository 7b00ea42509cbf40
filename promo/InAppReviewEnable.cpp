/*
 * Compares the current level with the chosen list and enables the InAppReview beside it, whose own
 * onEnable() sends the request.
 */
#include "promo/InAppReviewEnable.h"

#include <algorithm>

#include "menu/LevelSelectionDemo.h"
#include "platform/Object.h"
#include "promo/InAppReview.h"

namespace busrun {

void InAppReviewEnable::onEnable() {
    const int level = LevelSelectionDemo::currentLevel;
    if (std::find(kReviewLevels.begin(), kReviewLevels.end(), level) == kReviewLevels.end()) return;
    if (InAppReview* review = object().get<InAppReview>()) review->setEnabled(true);
}

void InAppReviewEnable::onDisable() {
    // Switched off whatever the level was; an object without the component is left alone.
    if (InAppReview* review = object().get<InAppReview>()) review->setEnabled(false);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(InAppReviewEnable)
