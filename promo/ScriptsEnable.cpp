/*
 * Passes its object's enabling and disabling on to the InAppReview on the same object; without
 * one, both calls do nothing.
 */
#include "promo/ScriptsEnable.h"

#include "platform/Object.h"
#include "promo/InAppReview.h"

namespace busrun {

void ScriptsEnable::onEnable() {
    if (InAppReview* review = object().get<InAppReview>()) review->setEnabled(true);
}

void ScriptsEnable::onDisable() {
    if (InAppReview* review = object().get<InAppReview>()) review->setEnabled(false);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(ScriptsEnable)
