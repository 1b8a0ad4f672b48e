// The records of a save file as parsed.
#include "data/save/StreamRecords.h"

#include <algorithm>

namespace deadeye {

const StreamObject* StreamRecords::Find(std::int32_t id) const {
    auto found = std::lower_bound(objectIndex.begin(), objectIndex.end(), id,
                                  [](const auto& entry, std::int32_t wanted) { return entry.first < wanted; });
    if (found == objectIndex.end() || found->first != id) return nullptr;
    return &objects[found->second];
}

}  // namespace deadeye
