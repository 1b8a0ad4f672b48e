// A gameplay run played through its panels' buttons, as a player would: a fresh data folder and
// preference store, scripted clicks, and scene objects found by path.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace deadeye::test {

class PanelPlayFixture : public TestWorld {
protected:
    PanelPlayFixture() {
        Application::SetPersistentDataPath(folder.Path().string());
        PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
    }
    ~PanelPlayFixture() override { Application::SetPersistentDataPath(""); }

    static bool Showing(const std::string& path) {
        GameObject* object = GameObject::Find(path);
        return object && object->activeInHierarchy();
    }
    // Clicks the button at that path and plays the frames the click takes.
    void Press(const std::string& path) {
        GameObject* object = GameObject::Find(path);
        ASSERT_TRUE(object && object->activeInHierarchy()) << path;
        input.Click(*object->GetComponent<Button>());
        while (!input.idle()) Step();
        Step();
    }
    void RunUntil(const std::string& path, double seconds) {
        for (double waited = 0; waited < seconds && !Showing(path); waited += 1.0 / 60) Step();
    }

    TempFolder folder;
    ScriptedInputSource& input = InputSystem::For(world).UseSource<ScriptedInputSource>();
};

}  // namespace deadeye::test
