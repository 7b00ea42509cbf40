#pragma once
// The long-lived promotion services: the cross-promotion popup's manager
// and the store's review sheet as the desktop draws it.

namespace busrun {
class Scene;
}

namespace busrun::scenes {

// XpromoManager, making its popups from assets/screens/xpromo_popup.json.
void addCrossPromotion(Scene& scene);
// ReviewSheet, from assets/screens/review_sheet.json.
void addReviewSheet(Scene& scene);

}  // namespace busrun::scenes
