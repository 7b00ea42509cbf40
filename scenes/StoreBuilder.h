#pragma once
// The bus store of the menu and the bus paint of the level, from
// assets/store/buses.json and the bus models of assets/levels/gameplay.json.
//
// In the menu scene it builds, named after the store's fields:
//   "Store"         the StoreManager
//   "StoreCam"      the store camera with its follower (off until the menu
//                   switches cameras)
//   "StoreObjects"  the showroom: floor, stand ("StoreElements") and the 13
//                   display models under "Buses" (hidden until shown)
//   "Busselection"  the store screen, for the store route and the bus
//                   selection alike: balance, arrows, stats panels, price,
//                   padlock, "NextButton" (choose), "BuyButton", the message
//                   dialogue "_DialoguePanel" and the get-more-coins panel
//                   "buytenkPanel" (hidden until shown). Where the menu has
//                   a "StorePanel" of its own, the screen comes and goes
//                   with it; without one the screen has its own "Home".

#include <string>

namespace busrun {

class GameManagerU;
class Object;
class Scene;

namespace scenes {

void buildStore(Scene& menu);
// The first object of that name in a scene being built, or nullptr.
Object* findInScene(Scene& scene, const std::string& name);
// Paints each bus of the level in its store colour when it is the chosen one.
void addBusPaint(GameManagerU& level);

}  // namespace scenes
}  // namespace busrun
