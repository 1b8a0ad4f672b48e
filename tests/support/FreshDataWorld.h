// A test world whose game data lives in a temporary folder of its own, with preferences kept
// in memory, so runs start from nothing saved and leave nothing behind.
#pragma once

#include <memory>

#include "platform/app/Application.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace deadeye::test {

class FreshDataWorld : public TestWorld {
protected:
    FreshDataWorld() {
        Application::SetPersistentDataPath(folder.Path().string());
        PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
    }
    ~FreshDataWorld() override { Application::SetPersistentDataPath(""); }

    TempFolder folder;
};

}  // namespace deadeye::test
