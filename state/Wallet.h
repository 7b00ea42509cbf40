#pragma once
// The player's coins, kept under "TotalCash". Every change to the wallet
// goes through here, so that no sum wraps round: a wallet at the top of the
// 32-bit range stays there however much more is paid into it.

#include <cstdint>

namespace busrun {

class SavedSettings;

namespace wallet {

// The coins in the wallet now.
std::int32_t coins(const SavedSettings& saves);
// Pays coins in (or, when negative, takes them out) and returns the new
// balance; the balance stops at the limits of a 32-bit integer.
std::int32_t add(SavedSettings& saves, long long amount);

}  // namespace wallet
}  // namespace busrun
