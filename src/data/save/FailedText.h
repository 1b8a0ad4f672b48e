// Why a mission was lost, as the failure panel shows it; stored as a 32-bit value.
#pragma once

#include <cstdint>

namespace deadeye {

enum class FailedText : std::int32_t {
    Killed = 0,
    Escaped = 1,
    Sniped = 2,
    Bombed = 3,
    Stabbed = 4,
};

}  // namespace deadeye
