/*
 * Builds the two promotion objects of a scene from screen files. Each public function creates a
 * holder, switches it off, adds and wires the component, and switches it on last, so the component
 * is never active half filled. The cross-promotion manager is handed makePopup as a function
 * instead of a finished popup, while the review sheet is laid out at once.
 */
#include "scenes/XpromoSetup.h"

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/ReviewSheet.h"
#include "promo/XPromoPopup.h"
#include "promo/XpromoManager.h"
#include "scenes/Assets.h"
#include "scenes/ScreenLoader.h"

namespace busrun::scenes {
namespace {

constexpr const char* kPopupFile = "xpromo_popup.json";
constexpr const char* kPopupRoot = "XPromoPopup";
constexpr const char* kPictureFolder = "promo";
constexpr const char* kSheetFile = "review_sheet.json";
constexpr const char* kSheetRoot = "ReviewSheet";
constexpr const char* kSheetHolder = "StoreReview";
constexpr int kSheetStars = 5;

XPromoPopup& makePopup(Object& parent) {
    ScreenLoader screens(kPopupFile, parent);
    Object& root = screens.at(kPopupRoot);
    auto& popup = root.add<XPromoPopup>();
    popup.panel = Ref<Object>(root);
    popup.bgImage = Ref<Image>(screens.get<Image>("XPromoPopup/Frame/Picture"));
    popup.buttonText = Ref<Text>(screens.get<Text>("XPromoPopup/Frame/Store/Label"));
    ScreenOperations ops;
    // The operations have to be in ops before bind gets it, so forward comes first.
    ops.forward(popup, {"OpenURL", "TapOutside"});
    screens.bind(ops);
    return popup;
}

}  // namespace

void addCrossPromotion(Scene& scene) {
    Object& object = scene.create(XpromoManager::kClassName);
    object.setActive(false);
    auto& manager = object.add<XpromoManager>();
    // Assigned while the object is inactive, like the picture folder below; activating earlier
    // would show the manager without either.
    manager._xPromoPopup = makePopup;
    manager.pictureFolder = (assets::folder() / kPictureFolder).string();
    object.setActive(true);
}

void addReviewSheet(Scene& scene) {
    Object& holder = scene.create(kSheetHolder);
    holder.setActive(false);
    ScreenLoader screens(kSheetFile, holder);
    auto& sheet = holder.add<ReviewSheet>();
    sheet.panel = Ref<Object>(screens.at(kSheetRoot));
    // The screen file numbers its stars from 1, so the paths run from Star1/Fill to Star5/Fill and
    // are appended in that order.
    for (int i = 1; i <= kSheetStars; ++i)
        sheet.starFills.emplace_back(&screens.at(std::string(kSheetRoot) + "/Sheet/Stars/Star" + std::to_string(i) + "/Fill"));
    ScreenOperations ops;
    ops.forward(sheet, {"ChooseStars", "Submit", "NotNow"});
    screens.bind(ops);
    holder.setActive(true);
}

}  // namespace busrun::scenes
