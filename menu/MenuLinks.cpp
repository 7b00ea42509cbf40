#include "menu/MenuLinks.h"

#include "menu/MenuCalls.h"

namespace busrun::links {

namespace {
constexpr const char* kCoinDisplay = "MyEarning";
constexpr const char* kRefresh = "UpdateCash";
}  // namespace

void refreshCoins(Runtime& runtime) { menu::callOperation(runtime, kCoinDisplay, kRefresh); }

}  // namespace busrun::links
