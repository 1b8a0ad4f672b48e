// Typed reads over the stored variant.
#include "platform/prefs/PreferenceStore.h"

namespace deadeye {

namespace {

// Builds the typed reads on the virtual Find. ReadAs owns the copy Find returns, so it can move
// the string out; nothing is converted, and a float read of a stored integer 3 gives the fallback.
template <class T>
T ReadAs(const PreferenceStore& store, std::string_view key, T fallback) {
    std::optional<PreferenceValue> value = store.Find(key);
    if (value) {
        if (T* typed = std::get_if<T>(&*value)) return std::move(*typed);
    }
    return fallback;
}

}  // namespace

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) const {
    return ReadAs(*this, key, fallback);
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const { return ReadAs(*this, key, fallback); }

bool PreferenceStore::PutAll(PreferenceChanges changes) {
    // A key listed twice ends with its later value.
    for (auto& [key, value] : changes) Put(key, std::move(value));
    // Unkept covers the whole run, so an earlier change can also make this false.
    return Unkept().empty();
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    return ReadAs(*this, key, std::string(fallback));
}

}  // namespace deadeye
