// What a watched rewarded video pays for.
#pragma once

#include <cstdint>

namespace deadeye {

enum class RewardedType : std::int32_t {
    DoubleReward = 0,  // double the mission's pay
    Revival = 1,       // continue a failed mission
    FreeCoins = 2,     // coins in the main menu
};

}  // namespace deadeye
