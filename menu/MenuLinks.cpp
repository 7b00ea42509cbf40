/*
 * Refreshes the coin display through the MyEarning instance, if one exists.
 */
#include "menu/MenuLinks.h"

#include "level/MyEarning.h"

namespace busrun::links {

void refreshCoins() {
    if (MyEarning* coins = MyEarning::instance.get()) coins->UpdateCash();
}

}  // namespace busrun::links
