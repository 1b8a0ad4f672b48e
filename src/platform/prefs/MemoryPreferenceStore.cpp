// The in-memory preference store: an ordered map under a lock.
#include "platform/prefs/MemoryPreferenceStore.h"

namespace deadeye {

// Keeps preferences in a map, with each method holding the mutex for its whole run and returning
// copies, so no caller ends up with a reference into the map. Every write raises changed_, which
// nothing here lowers, and Unkept turns that flag into the reason given at construction.
std::optional<PreferenceValue> MemoryPreferenceStore::Find(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void MemoryPreferenceStore::Put(std::string_view key, PreferenceValue value) {
    std::lock_guard lock(mutex_);
    changed_ = true;
    auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        found->second = std::move(value);
    }
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Raised before the look-up, so deleting an absent key counts as a change too.
    changed_ = true;
    auto found = values_.find(key);
    if (found != values_.end()) values_.erase(found);
}

void MemoryPreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    changed_ = true;
    values_.clear();
}

std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

std::string MemoryPreferenceStore::Unkept() const {
    std::lock_guard lock(mutex_);
    // A store built without a reason returns an empty string even after changes.
    return changed_ ? whyNotOnDisk_ : std::string();
}

}  // namespace deadeye
