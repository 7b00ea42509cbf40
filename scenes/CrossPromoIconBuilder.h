#pragma once
// The menu's cross-promotion icon, from assets/screens/xpromo_icon.json.

namespace busrun::scenes {

struct MenuParts;

void buildCrossPromoIcon(const MenuParts& parts);

}  // namespace busrun::scenes
