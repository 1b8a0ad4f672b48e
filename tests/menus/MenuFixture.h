// The game's own start-up and menu scenes on a manual clock and a manual calendar: a fresh data
// folder and preference store, a configuration service answering in-process whose remote switch
// for new players is set per test, and scene objects found by path whether or not they are showing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CannedHttpClient.h"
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
#include "platform/http/HttpDispatchSystem.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/ManualCalendarClock.h"
#include "platform/services/remoteconfig/RemoteConfigClient.h"
#include "services/RemoteValues.h"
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
        CalendarClock::InstallDefault(calendar);
        world.AddSystem<HttpDispatchSystem>(network);
        RemoteConfigClient::Settings service;
        service.url = kRemoteConfigUrl;
        service.minimumFetchInterval = std::chrono::seconds(0);
        world.AddSystem<RemoteConfigClient>(service);
        reportId = VaskAnalyticsManager::generalEventReported().AddListener(
            [this](const std::string& code) { reports.push_back(code); });
    }
    ~MenuFixture() override {
        VaskAnalyticsManager::generalEventReported().RemoveListener(reportId);
        ResetStatics();
        CalendarClock::InstallDefault(nullptr);
        Application::SetPersistentDataPath("");
    }

    static void ResetStatics() {
        Time::timeScale = 1.f;
        Screen::SetResolution(1280, 720, false);  // the menu asks for another
        GameManager::levelNoToStartForTesting = 0;
        MainMenu::isFirstTime = true;
        MainMenu::showGunForCustomization = false;
        RemoteValues::Time1ForAds = CalendarClock::TimePoint::min();
    }

    // The remote switch that sends a new player straight into the first mission, as the
    // configuration service serves it. The start-up scene's reader fetches and activates it; once
    // that reader has done so, the value is fetched and activated again, as a later launch would.
    void SetByPass(bool on) {
        network->Answer(kRemoteConfigUrl, std::string(R"({"MainMenuByPassToggle": )") + (on ? "true" : "false") + "}");
        RemoteValues* reader = RemoteValues::_instance.get();
        if (!reader) return;
        for (int frame = 0; frame < kFetchFrames && !reader->ISPluginIniitalized(); ++frame) Step();
        ASSERT_TRUE(reader->ISPluginIniitalized()) << "the start-up fetch never finished";
        RemoteConfigClient& client = RemoteConfigClient::Current();
        auto fetched = std::make_shared<bool>(false);  // the completion may outlive a failed wait
        client.Fetch(std::chrono::seconds(0), [fetched](FetchTaskState) { *fetched = true; });
        for (int frame = 0; frame < kFetchFrames && !*fetched; ++frame) Step();
        ASSERT_TRUE(*fetched && client.Activate()) << "the configuration was not fetched again";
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

    static constexpr const char* kRemoteConfigUrl = "http://remote-config.test/values";
    static constexpr int kFetchFrames = 600;

    TempFolder folder;
    std::shared_ptr<ManualCalendarClock> calendar =
        std::make_shared<ManualCalendarClock>(CalendarClock::FromUnixSeconds(1772452800));
    std::shared_ptr<CannedHttpClient> network = std::make_shared<CannedHttpClient>();
    std::vector<std::string> reports;  // general event codes
    Event<const std::string&>::ListenerId reportId = 0;
};

}  // namespace deadeye::test
