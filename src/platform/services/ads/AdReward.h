// What a rewarded video pays when watched to the end, as the network reports it.
#pragma once

#include <string>

namespace deadeye {

struct AdReward {
    std::string type = "coins";
    double amount = 1;
};

}  // namespace deadeye
