// A string-keyed dictionary that keeps insertion order and the two counters a saved dictionary
// carries: the modification count and the bucket-table length. A record that is loaded,
// changed and saved again therefore writes the counters the original runtime would write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/save/BucketPrimes.h"

namespace deadeye {

template <class Value>
class OrderedDictionary {
public:
    using Entry = std::pair<std::string, Value>;

    OrderedDictionary() = default;

    // A dictionary as a save file describes it, before its entries are restored.
    static OrderedDictionary Restored(std::int32_t version, std::int32_t bucketLength) {
        OrderedDictionary dictionary;
        dictionary.version_ = version;
        dictionary.bucketLength_ = bucketLength;
        return dictionary;
    }

    // Makes room for count entries that are about to be restored.
    void Reserve(std::size_t count) { entries_.reserve(count); }

    // Adds an entry read from a file: the table grows as needed, the modification count stays.
    // False when the key is already present.
    bool RestoreEntry(std::string key, Value value) {
        if (Position(key)) return false;
        Append(std::move(key), std::move(value));
        return true;
    }

    // Adds the entry or overwrites its value; either way one modification.
    void Set(const std::string& key, Value value) {
        if (auto found = Position(key)) {
            entries_[*found].second = std::move(value);
        } else {
            Append(key, std::move(value));
        }
        BumpVersion();
    }

    // Adds the entry unless the key is present; false (and no modification) when it is.
    bool TryAdd(const std::string& key, Value value) {
        if (Position(key)) return false;
        Append(key, std::move(value));
        BumpVersion();
        return true;
    }

    bool Contains(const std::string& key) const { return Position(key).has_value(); }

    Value* Find(const std::string& key) {
        auto found = Position(key);
        return found ? &entries_[*found].second : nullptr;
    }
    const Value* Find(const std::string& key) const {
        auto found = Position(key);
        return found ? &entries_[*found].second : nullptr;
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    std::int32_t Version() const { return version_; }
    // 0 while nothing was ever inserted.
    std::int32_t BucketLength() const { return bucketLength_; }

    bool operator==(const OrderedDictionary& other) const {
        return version_ == other.version_ && bucketLength_ == other.bucketLength_ && entries_ == other.entries_;
    }

private:
    // Saved dictionaries hold a handful of entries (a rifle's four parts, the owned rifles), which
    // a scan finds faster than a hash look-up; the index is kept only from this size on.
    static constexpr std::size_t kIndexedFrom = 16;

    std::optional<std::size_t> Position(const std::string& key) const {
        if (entries_.size() < kIndexedFrom) {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                if (entries_[i].first == key) return i;
            }
            return std::nullopt;
        }
        auto found = index_.find(key);
        if (found == index_.end()) return std::nullopt;
        return found->second;
    }

    void Append(std::string key, Value value) {
        auto count = static_cast<std::int32_t>(entries_.size());
        if (bucketLength_ == 0) {
            bucketLength_ = BucketPrimes::AtLeast(0);
        } else if (count == bucketLength_) {
            bucketLength_ = BucketPrimes::Expanded(count);
        }
        entries_.emplace_back(std::move(key), std::move(value));
        if (entries_.size() == kIndexedFrom) {
            for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
        } else if (entries_.size() > kIndexedFrom) {
            index_.emplace(entries_.back().first, entries_.size() - 1);
        }
    }

    // The count wraps like the 32-bit counter it mirrors.
    void BumpVersion() { version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1U); }

    std::vector<Entry> entries_;
    // Key -> position in entries_, once there are kIndexedFrom entries.
    std::unordered_map<std::string, std::size_t> index_;
    std::int32_t version_ = 0;
    std::int32_t bucketLength_ = 0;
};

}  // namespace deadeye
