// Arithmetic of the wallet's balances (cash and coins): a credit never wraps a balance
// around and never leaves it negative.
#pragma once

#include <string>

namespace deadeye {

class WalletBalance {
public:
    // balance + amount, held within 0 .. the largest balance a preference can store; a result
    // that had to be held there is logged with the key it belongs to.
    static int Add(const std::string& key, int balance, int amount);
};

}  // namespace deadeye
