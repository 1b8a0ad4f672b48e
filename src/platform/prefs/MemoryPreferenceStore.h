// A preference store that lives only as long as the process: the default store, the one tests
// use, and the stand-in for a store file that cannot be used.
#pragma once

#include <map>
#include <mutex>

#include "platform/prefs/PreferenceStore.h"

namespace deadeye {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;
    // Stands in for a store file that could not be used: once something is set, Unkept() says
    // `whyNotOnDisk`.
    explicit MemoryPreferenceStore(std::string whyNotOnDisk) : whyNotOnDisk_(std::move(whyNotOnDisk)) {}

    std::optional<PreferenceValue> Find(std::string_view key) const override;
    void Put(std::string_view key, PreferenceValue value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    std::string Unkept() const override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, PreferenceValue, std::less<>> values_;
    std::string whyNotOnDisk_;
    bool changed_ = false;
};

}  // namespace deadeye
