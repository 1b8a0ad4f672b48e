// The records of a save file as parsed.
#include "data/save/StreamRecords.h"

#include <algorithm>

namespace deadeye {

// Holds the parsed lists and finds objects by id. The constructor reserves room from the file
// size, IndexById then builds either a direct table or a sorted list, and Find reads whichever was
// built. IndexById has to run after the last object is added, since the index stores positions in
// objects.
StreamRecords::StreamRecords(std::size_t fileSize) {
    // Save files hold about one object per 80 bytes and one value per 50.
    descriptions.reserve(16);
    members.reserve(48);
    objects.reserve(fileSize / 64 + 16);
    values.reserve(fileSize / 32 + 16);
}

const StreamObject* StreamRecords::IndexById() {
    if (objects.empty()) return nullptr;
    auto [lowest, highest] = std::minmax_element(objects.begin(), objects.end(),
                                                 [](const StreamObject& a, const StreamObject& b) { return a.id < b.id; });
    // Counted in 64 bits, because the distance between a negative and a positive id can exceed 32.
    std::int64_t span = static_cast<std::int64_t>(highest->id) - lowest->id + 1;
    const StreamObject* first = nullptr;
    const StreamObject* second = nullptr;
    // With 100 objects a span of up to 264 gets the table. For ids from -20 to 79, id 5 lands in
    // slot 25.
    if (span <= 2 * static_cast<std::int64_t>(objects.size()) + 64) {
        lowestId_ = lowest->id;
        idTable_.assign(static_cast<std::size_t>(span), 0);
        for (std::uint32_t i = 0; i < objects.size(); ++i) {
            std::uint32_t& slot = idTable_[static_cast<std::size_t>(objects[i].id - lowestId_)];
            if (slot == 0) {
                slot = i + 1;
            } else if (first == nullptr || objects[i].id < first->id) {
                // A repeat of a smaller id than any seen repeated: its second definition.
                first = &objects[slot - 1];
                second = &objects[i];
            }
        }
    } else {
        sortedIds_.reserve(objects.size());
        for (std::uint32_t i = 0; i < objects.size(); ++i) sortedIds_.emplace_back(objects[i].id, i);
        // Pairs with equal ids sort by index, so the first adjacent match is the smallest repeated
        // id with its first two definitions.
        std::sort(sortedIds_.begin(), sortedIds_.end());
        auto duplicate = std::adjacent_find(sortedIds_.begin(), sortedIds_.end(),
                                            [](const auto& a, const auto& b) { return a.first == b.first; });
        if (duplicate != sortedIds_.end()) {
            first = &objects[duplicate->second];
            second = &objects[(duplicate + 1)->second];
        }
    }
    if (first == nullptr) return nullptr;
    return first->offset > second->offset ? first : second;
}

const StreamObject* StreamRecords::Find(std::int32_t id) const {
    // An empty table means the sorted list is in use; without objects both are empty and the
    // search finds nothing.
    if (!idTable_.empty()) {
        std::int64_t slot = static_cast<std::int64_t>(id) - lowestId_;
        if (slot < 0 || slot >= static_cast<std::int64_t>(idTable_.size())) return nullptr;
        std::uint32_t entry = idTable_[static_cast<std::size_t>(slot)];
        return entry == 0 ? nullptr : &objects[entry - 1];
    }
    auto found = std::lower_bound(sortedIds_.begin(), sortedIds_.end(), id,
                                  [](const auto& entry, std::int32_t wanted) { return entry.first < wanted; });
    if (found == sortedIds_.end() || found->first != id) return nullptr;
    return &objects[found->second];
}

}  // namespace deadeye
