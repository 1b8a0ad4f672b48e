// The records of a save file as parsed.
#include "data/save/StreamRecords.h"

#include <algorithm>

namespace deadeye {

StreamRecords::StreamRecords(std::size_t fileSize) {
    // Save files hold about one object per 80 bytes and one value per 50.
    descriptions.reserve(16);
    members.reserve(48);
    objects.reserve(fileSize / 64 + 16);
    objectIndex.reserve(fileSize / 64 + 16);
    values.reserve(fileSize / 32 + 16);
}

const StreamObject* StreamRecords::Find(std::int32_t id) const {
    auto found = std::lower_bound(objectIndex.begin(), objectIndex.end(), id,
                                  [](const auto& entry, std::int32_t wanted) { return entry.first < wanted; });
    if (found == objectIndex.end() || found->first != id) return nullptr;
    return &objects[found->second];
}

}  // namespace deadeye
