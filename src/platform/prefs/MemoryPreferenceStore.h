// A preference store that lives only as long as the process: the default store, and the one tests use.
#pragma once

#include <map>
#include <mutex>

#include "platform/prefs/PreferenceStore.h"

namespace deadeye {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    std::optional<PreferenceValue> Find(std::string_view key) const override;
    void Put(std::string_view key, PreferenceValue value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, PreferenceValue, std::less<>> values_;
};

}  // namespace deadeye
