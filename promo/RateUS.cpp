/*
 * Joins the button on its object to the ad facade: a press runs RateUSButton, which passes it to
 * ZentivoAds, or does nothing when there is no facade.
 */
#include "promo/RateUS.h"

#include "ads/ZentivoAds.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"

namespace busrun {

void RateUS::start() {
    // Held as a Ref, so a press after this component has gone finds null and is dropped.
    Ref<RateUS> self(this);
    if (Button* button = object().get<Button>()) button->bind([self] {
        if (RateUS* me = self.get()) me->RateUSButton();
    });
}

void RateUS::RateUSButton() {
    if (ZentivoAds* facade = ZentivoAds::Instance()) facade->RateUs();
}

void RateUS::describe(Describe<RateUS>& d) { d.operation("RateUSButton", &RateUS::RateUSButton); }

}  // namespace busrun

BUSRUN_REGISTER_CLASS(RateUS)
