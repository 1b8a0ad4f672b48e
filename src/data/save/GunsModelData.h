// The saved upgrade state of one owned rifle.
#pragma once

#include <cstdint>

#include "data/save/OrderedDictionary.h"

namespace deadeye {

struct GunsModelData {
    // Bought level per rifle part ("ammoUpdate", "scopeUpdate", "muzzleUpdate",
    // "magzineUpdate"): the index in that part's price table, 0 for the first level. A missing
    // key means no level bought.
    OrderedDictionary<std::int32_t> update;

    bool operator==(const GunsModelData&) const = default;
};

}  // namespace deadeye
