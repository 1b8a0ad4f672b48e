// The preference calls the game makes, forwarded to the installed store.
#pragma once

#include <memory>

#include "platform/prefs/PreferenceStore.h"

namespace deadeye {

// Until the app installs its file-backed store, a process-wide memory store answers, so tests and
// tools work without setup. Safe to call from any thread; the game calls it from the main thread.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // Replaces the store every later call uses; nullptr installs a fresh, empty memory store.
    static void Install(std::shared_ptr<PreferenceStore> store);
    static std::shared_ptr<PreferenceStore> Installed();

    static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetString(std::string_view key, std::string_view value);
    // Sets every value as one change (see PreferenceStore::PutAll); false when it holds for this run only.
    static bool SetAll(PreferenceChanges changes);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Sets are already written through; this only asks the store to make them durable.
    static void Save();
};

}  // namespace deadeye
