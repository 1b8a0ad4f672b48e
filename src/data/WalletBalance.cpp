// Saturating credits to the wallet.
#include "data/WalletBalance.h"

#include <cstdint>
#include <limits>

#include "platform/log/Log.h"

namespace deadeye {

int WalletBalance::Add(const std::string& key, int balance, int amount) {
    constexpr std::int64_t kLargest = std::numeric_limits<int>::max();
    // Adding in 64 bits keeps the sum itself from overflowing: 2147483000 + 1000 gives 2147484000,
    // which is then held at 2147483647. A negative amount is a debit, so 50 + -80 gives -30 and is
    // kept at 0.
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    if (sum > kLargest) {
        Log::Line("The ", key, " balance is full: ", balance, " + ", amount, " is kept at ", kLargest);
        return static_cast<int>(kLargest);
    }
    if (sum < 0) {
        Log::Line("The ", key, " balance cannot go below 0: ", balance, " + ", amount, " is kept at 0");
        return 0;
    }
    return static_cast<int>(sum);
}

}  // namespace deadeye
