/*
 * Answers whether a saved key is one the player must not lose, first by an exact match in
 * kLasting, then as a numbered member of a family.
 */
#include "state/LastingKeys.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "state/SavedKeys.h"

namespace busrun::keys {

namespace {

constexpr const char* kLasting[] = {
    TotalCash, Levels, ProgressPoints,
    RemoveAds, AdsUnlock, BoughtThroughCoinsRemoveAds, BoughtThroughCoinsUnlockAllLevels,
    BoughtThroughCoinsUnlockAllBuses, LevelsUnlock, UnlockAll, BoughtUnlockEverything,
    BoughtTenThousandCoins, BoughtTenThousandCoinss, EverythingCoin, PlayerLocksssss,
};

// Families: a prefix and a decimal number.
constexpr const char* kLastingFamilies[] = {PlayerLockPrefix, UnlockLevelPrefix};

bool inFamily(std::string_view key, std::string_view prefix) {
    // The bare prefix is refused here because all_of passes an empty range. PlayerLock12 is in the
    // family; PlayerLocksssss is not, having no digits after the prefix, so kLasting names it.
    if (!key.starts_with(prefix) || key.size() == prefix.size()) return false;
    const std::string_view number = key.substr(prefix.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool lasting(const std::string& key) {
    if (std::any_of(std::begin(kLasting), std::end(kLasting), [&](const char* k) { return key == k; })) return true;
    return std::any_of(std::begin(kLastingFamilies), std::end(kLastingFamilies),
                       [&](const char* prefix) { return inFamily(key, prefix); });
}

}  // namespace busrun::keys
