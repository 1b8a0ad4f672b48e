// The installed store, swapped under a lock and used through a shared reference.
#include "platform/prefs/PlayerPrefs.h"

#include <mutex>

#include "platform/prefs/MemoryPreferenceStore.h"

namespace deadeye {

namespace {

// Holds one process-wide store and forwards each preference call to it. A call copies the shared
// pointer under the lock, through Installed, and uses the store after the lock is released, so a
// store replaced midway lives until that call ends. Two calls in a row may reach different stores
// if Install runs between them.
struct InstalledStore {
    std::mutex mutex;
    std::shared_ptr<PreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
};

InstalledStore& Slot() {
    static InstalledStore slot;
    return slot;
}

}  // namespace

void PlayerPrefs::Install(std::shared_ptr<PreferenceStore> store) {
    // The slot is thus never null, which lets the forwarding calls dereference Installed() without
    // a check.
    if (!store) store = std::make_shared<MemoryPreferenceStore>();
    InstalledStore& slot = Slot();
    std::lock_guard lock(slot.mutex);
    // If nobody else holds the old store, it is destroyed here under the lock, so its destructor
    // must not call PlayerPrefs.
    slot.store = std::move(store);
}

std::shared_ptr<PreferenceStore> PlayerPrefs::Installed() {
    InstalledStore& slot = Slot();
    std::lock_guard lock(slot.mutex);
    return slot.store;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t fallback) {
    return Installed()->GetInt(key, fallback);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Installed()->SetInt(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float fallback) { return Installed()->GetFloat(key, fallback); }

void PlayerPrefs::SetFloat(std::string_view key, float value) { Installed()->SetFloat(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    return Installed()->GetString(key, fallback);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Installed()->SetString(key, value); }

bool PlayerPrefs::SetAll(PreferenceChanges changes) { return Installed()->PutAll(std::move(changes)); }

bool PlayerPrefs::HasKey(std::string_view key) { return Installed()->HasKey(key); }

void PlayerPrefs::DeleteKey(std::string_view key) { Installed()->DeleteKey(key); }

void PlayerPrefs::DeleteAll() { Installed()->DeleteAll(); }

void PlayerPrefs::Save() { Installed()->Flush(); }

}  // namespace deadeye
