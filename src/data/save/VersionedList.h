// A growable list that keeps what a saved list carries besides its items: the capacity (the
// length of the item array in the file, slots past the size written as nulls) and the
// modification count.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace deadeye {

template <class Item>
class VersionedList {
public:
    // The largest item array the list ever asks for.
    static constexpr std::int32_t kMaxCapacity = 0x7FEFFFFF;
    // The capacity of the first growth of an empty list.
    static constexpr std::int32_t kFirstCapacity = 4;

    VersionedList() = default;

    // A list as a save file describes it, before its items are restored.
    static VersionedList Restored(std::int32_t version, std::int32_t capacity) {
        VersionedList list;
        list.version_ = version;
        list.capacity_ = capacity;
        return list;
    }

    // Adds an item read from a file without counting a modification. False when the
    // capacity is already used up.
    bool RestoreItem(Item item) {
        if (static_cast<std::int64_t>(items_.size()) >= capacity_) return false;
        items_.push_back(std::move(item));
        return true;
    }

    // Appends, doubling the capacity when full (the first growth gives kFirstCapacity).
    void Add(Item item) {
        auto size = static_cast<std::int32_t>(items_.size());
        if (size == capacity_) Grow(size + 1);
        items_.push_back(std::move(item));
        version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1U);
    }

    bool Contains(const Item& item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }

    const std::vector<Item>& Items() const { return items_; }
    std::size_t Size() const { return items_.size(); }
    std::int32_t Capacity() const { return capacity_; }
    std::int32_t Version() const { return version_; }

    bool operator==(const VersionedList&) const = default;

private:
    void Grow(std::int32_t min) {
        std::int64_t next = capacity_ == 0 ? kFirstCapacity : 2 * static_cast<std::int64_t>(capacity_);
        if (next > kMaxCapacity) next = kMaxCapacity;
        if (next < min) next = min;
        capacity_ = static_cast<std::int32_t>(next);
    }

    std::vector<Item> items_;
    std::int32_t version_ = 0;
    std::int32_t capacity_ = 0;
};

}  // namespace deadeye
