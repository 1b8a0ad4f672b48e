// The key-value store behind PlayerPrefs: each key holds one 32-bit integer, float or string.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace deadeye {

// A stored value; which alternative it holds is the key's type.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;
// Keys with the values to set together.
using PreferenceChanges = std::vector<std::pair<std::string, PreferenceValue>>;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // Typed reads give `fallback` when the key is absent or holds a value of another type.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    // A set replaces both the value and the type the key had.
    void SetInt(std::string_view key, std::int32_t value) { Put(key, value); }
    void SetFloat(std::string_view key, float value) { Put(key, value); }
    void SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

    bool HasKey(std::string_view key) const { return Find(key).has_value(); }

    // The value stored under `key`, whatever its type.
    virtual std::optional<PreferenceValue> Find(std::string_view key) const = 0;
    virtual void Put(std::string_view key, PreferenceValue value) = 0;
    // Sets every value as one change: on a file store all of them reach the disk or none does.
    // Returns false when the change holds for this run only.
    virtual bool PutAll(PreferenceChanges changes);
    // Removing an absent key does nothing.
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every key in byte order, for tools that list or copy the store.
    virtual std::vector<std::string> Keys() const = 0;
    // Makes every earlier set durable against power loss; a store with nothing buffered does nothing.
    virtual void Flush() {}
    // Why some change made in this run is not on the disk; empty when every change is (a store
    // that never keeps anything beyond the process has nothing to say).
    virtual std::string Unkept() const { return {}; }
    // Keys whose stored value cannot be read back (it is ignored, and kept as it is).
    virtual std::vector<std::string> UnreadableKeys() const { return {}; }
};

}  // namespace deadeye
