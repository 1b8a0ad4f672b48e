// The game's own start-up and menu scenes on a manual clock: a fresh data folder and
// preference store, the remote switch for new players set per test, and scene objects found
// by path whether or not they are showing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "menus/MainMenu.h"
#include "mission/GameManager.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/content/SceneDirector.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/remoteconfig/RemoteConfigClient.h"
#include "services/VaskAnalyticsManager.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace deadeye::test {

class MenuFixture : public TestWorld {
protected:
    MenuFixture() {
        Application::SetPersistentDataPath(folder.Path().string());
        PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
        ResetStatics();
        reportId = VaskAnalyticsManager::generalEventReported().AddListener(
            [this](const std::string& code) { reports.push_back(code); });
    }
    ~MenuFixture() override {
        VaskAnalyticsManager::generalEventReported().RemoveListener(reportId);
        ResetStatics();
        Application::SetPersistentDataPath("");
    }

    static void ResetStatics() {
        Time::timeScale = 1.f;
        Screen::SetResolution(1280, 720, false);  // the menu asks for another
        GameManager::levelNoToStartForTesting = 0;
        MainMenu::isFirstTime = true;
        MainMenu::showGunForCustomization = false;
    }

    // The remote switch that sends a new player straight into the first mission.
    static void SetByPass(bool on) {
        RemoteConfigClient::Current().SetDefaults({{"MainMenuByPassToggle", ConfigValue(on)}});
    }

    void Load(const std::string& scene) {
        std::vector<std::string> errors;
        ASSERT_TRUE(world.scenes().LoadNow(scene, errors)) << (errors.empty() ? scene : errors.front());
    }

    // The persistent progress manager as the start-up scene leaves it, with the game's records.
    DataManager* StartData() {
        Load("Startup");
        Step();
        return DataManager::Instance();
    }

    static std::string ActiveScene() { return SceneManager::GetActiveScene().name; }

    // The object at a scene path such as "Canvas/Home/PlayButton", shown or not.
    static GameObject* At(const std::string& path) {
        const auto slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        Transform* found = root->transform()->Find(path.substr(slash + 1));
        return found ? found->gameObject() : nullptr;
    }
    static bool Showing(const std::string& path) {
        GameObject* object = At(path);
        return object && object->activeInHierarchy();
    }

    TempFolder folder;
    std::vector<std::string> reports;  // general event codes
    Event<const std::string&>::ListenerId reportId = 0;
};

}  // namespace deadeye::test
