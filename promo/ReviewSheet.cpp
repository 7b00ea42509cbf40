/*
 * Mirrors the review service on screen by polling: update copies the service's sheet and star
 * state onto the scene objects each frame, and the button operations send the player's choices to
 * that service. No star count is kept here, so a choice shows once update reads it back.
 */
#include "promo/ReviewSheet.h"

#include "platform/LongLived.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {

void ReviewSheet::awake() { first_ = keepFirst(instance, *this); }

void ReviewSheet::update() {
    // A copy that lost to an earlier instance must not drive the panel as well.
    if (!first_) return;
    const ReviewService& store = runtime().sdk().review;
    if (Object* p = panel.get(); p && p->activeSelf() != store.sheetUp()) p->setActive(store.sheetUp());
    // Star i is filled while i is below the chosen count: with 3 chosen, indexes 0, 1 and 2 are on
    // and the rest off.
    for (std::size_t i = 0; i < starFills.size(); ++i)
        if (Object* fill = starFills[i].get()) fill->setActive(static_cast<int>(i) < store.sheetStars());
}

void ReviewSheet::ChooseStars(int stars) { runtime().sdk().review.chooseStars(stars); }
void ReviewSheet::Submit() { runtime().sdk().review.submitSheet(); }
void ReviewSheet::NotNow() { runtime().sdk().review.dismissSheet(); }

void ReviewSheet::describe(Describe<ReviewSheet>& d) {
    d.field("panel", &ReviewSheet::panel)
        .operation("ChooseStars", &ReviewSheet::ChooseStars)
        .operation("Submit", &ReviewSheet::Submit)
        .operation("NotNow", &ReviewSheet::NotNow);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(ReviewSheet)
