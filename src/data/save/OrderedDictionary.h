// A string-keyed dictionary that keeps insertion order and the two counters a saved dictionary
// carries: the modification count and the bucket-table length. A record that is loaded,
// changed and saved again therefore writes the counters the original runtime would write.
#pragma once

#include <cstdint>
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

    // Adds an entry read from a file: the table grows as needed, the modification count stays.
    // False when the key is already present.
    bool RestoreEntry(std::string key, Value value) {
        if (index_.contains(key)) return false;
        Append(std::move(key), std::move(value));
        return true;
    }

    // Adds the entry or overwrites its value; either way one modification.
    void Set(const std::string& key, Value value) {
        if (auto found = index_.find(key); found != index_.end()) {
            entries_[found->second].second = std::move(value);
        } else {
            Append(key, std::move(value));
        }
        BumpVersion();
    }

    // Adds the entry unless the key is present; false (and no modification) when it is.
    bool TryAdd(const std::string& key, Value value) {
        if (index_.contains(key)) return false;
        Append(key, std::move(value));
        BumpVersion();
        return true;
    }

    bool Contains(const std::string& key) const { return index_.contains(key); }

    Value* Find(const std::string& key) {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }
    const Value* Find(const std::string& key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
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
    void Append(std::string key, Value value) {
        auto count = static_cast<std::int32_t>(entries_.size());
        if (bucketLength_ == 0) {
            bucketLength_ = BucketPrimes::AtLeast(0);
        } else if (count == bucketLength_) {
            bucketLength_ = BucketPrimes::Expanded(count);
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
    }

    // The count wraps like the 32-bit counter it mirrors.
    void BumpVersion() { version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1U); }

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    std::int32_t version_ = 0;
    std::int32_t bucketLength_ = 0;
};

}  // namespace deadeye
