#pragma once
// What the builders of the menu scene share: the menu object (the menu
// controller, the level grid, the ten-level selector and, from the store's
// builder, the bus store), the screen canvas and the controller itself.
// Each builder adds its panels under the canvas; the controller reaches
// another builder's objects by their names (see linkMenuObjects).

#include <string>

namespace busrun {

class MenuManager;
class Object;
class Scene;

namespace scenes {

struct MenuParts {
    Scene& scene;
    Object& menuObject;
    Object& canvas;
    MenuManager& menu;
};

// An object of the menu scene by name, shown or not; nullptr when none.
Object* findInMenu(const MenuParts& parts, const std::string& name);

// The menu object with its controller, the canvas, the menu camera, the
// music and the click sounds. (The store camera comes with the store.)
MenuParts buildMenuObject(Scene& scene);
// The main panel, settings with the sound and music switches and the
// remove-ads offer, the quit question, the two unlock offers and the
// loading screens.
void buildMainMenuPanels(const MenuParts& parts);
// The level grid with its 30 boxes and scroll bar, the ten-level selector
// and the timed lock over the bet-mode entry.
void buildLevelGrid(const MenuParts& parts);
// Hands the controller and the grid the objects other builders made, by
// the names they carry; a missing one stays empty and is skipped.
void linkMenuObjects(const MenuParts& parts);

}  // namespace scenes
}  // namespace busrun
