// What a character's death means for the mission.
#pragma once

#include <cstdint>

namespace deadeye {

enum class CivilianType : std::int32_t {
    ENEMEY = 0,  // hostile target: its death counts as a kill
    LOCAL = 1,   // civilian: its death fails the mission
    Other = 2,   // immune: damage is ignored entirely
    CAR = 3,     // vehicle or object: dies but reports nothing
    Helper = 4,  // friendly helper: dies, never reported
};

}  // namespace deadeye
