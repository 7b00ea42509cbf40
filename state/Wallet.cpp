#include "state/Wallet.h"

#include <algorithm>
#include <limits>

#include "platform/SavedSettings.h"
#include "state/SavedKeys.h"

namespace busrun::wallet {

std::int32_t coins(const SavedSettings& saves) { return saves.getInt(keys::TotalCash); }

std::int32_t add(SavedSettings& saves, long long amount) {
    constexpr long long kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr long long kHighest = std::numeric_limits<std::int32_t>::max();
    // Both terms fit 33 bits at most apart from an amount beyond them, which
    // the clamp of the amount keeps from overflowing the sum.
    const long long sum = static_cast<long long>(coins(saves)) + std::clamp(amount, 2 * kLowest, 2 * kHighest);
    const auto balance = static_cast<std::int32_t>(std::clamp(sum, kLowest, kHighest));
    saves.setInt(keys::TotalCash, balance);
    return balance;
}

}  // namespace busrun::wallet
