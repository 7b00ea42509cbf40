/*
 * Loads the icon's screen into the menu, wires its object, picture and button into a
 * CrosspromoIcon, and gives that icon to a CrossPromoManager on the same holder object.
 */
#include "scenes/CrossPromoIconBuilder.h"

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "promo/CrossPromoManager.h"
#include "promo/CrosspromoIcon.h"
#include "scenes/MenuParts.h"
#include "scenes/Assets.h"
#include "scenes/ScreenLoader.h"

namespace busrun::scenes {
namespace {

constexpr const char* kIconFile = "xpromo_icon.json";
constexpr const char* kIconParent = "MenuPanel";
constexpr const char* kPictureFolder = "promo";

}  // namespace

void buildCrossPromoIcon(const MenuParts& parts) {
    Object* menuPanel = findInMenu(parts, kIconParent);
    // Without a MenuPanel in the menu the icon hangs directly on the canvas, so it is built either
    // way.
    Object& parent = menuPanel ? *menuPanel : parts.canvas;
    ScreenLoader screens(kIconFile, parent);
    // Inactive while it is wired: the icon hides itself as it wakes.
    Object& holder = parts.scene.create(CrossPromoManager::kClassName);
    holder.setActive(false);
    auto& icon = holder.add<CrosspromoIcon>();
    icon.m_iconObject = Ref<Object>(screens.at("CrossPromoIcon"));
    icon.m_icon = Ref<Image>(screens.get<Image>("CrossPromoIcon/Icon/Picture"));
    icon.m_button = Ref<Button>(screens.get<Button>("CrossPromoIcon/Icon"));
    auto& manager = holder.add<CrossPromoManager>();
    manager.m_currentIcon = Ref<CrosspromoIcon>(icon);
    manager.pictureFolder = (assets::folder() / kPictureFolder).string();
    // Must come last: both components wake here, and by now the icon's references, the manager's
    // icon and the picture folder are set.
    holder.setActive(true);
}

}  // namespace busrun::scenes
