#pragma once
// The long-lived cross-promotion popup service of the start-up scene.

namespace busrun {
class Scene;
}

namespace busrun::scenes {

// XpromoManager, making its popups from assets/screens/xpromo_popup.json.
void addCrossPromotion(Scene& scene);

}  // namespace busrun::scenes
