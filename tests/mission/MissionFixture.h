// A gameplay scene reduced to what the mission controller works with: the progress manager
// on a fresh save file, the heads-up display with its panels and reward labels, the sound
// manager, and a controller whose missions are given per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/SniperConstants.h"
#include "menus/SoundManager.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "services/RemoteValues.h"
#include "services/VaskAnalyticsManager.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "weapon/BarrelExplosionScript.h"

namespace deadeye::test {

// Builds the scene in its constructor: save folder and preferences first, then cleared statics,
// then the data manager, sound and display. The mission controller is left out, and game stays
// null until MakeGameManager or StartMission is called, so a test can choose mission, kills and
// settings. Analytics codes collect in reports through a listener that lives as long as the
// fixture. The raw pointers do not own their objects.
class MissionFixture : public TestWorld {
protected:
    MissionFixture() {
        // The path and the preference store are in place before DataManager is created, so it
        // starts from this test's own empty storage.
        Application::SetPersistentDataPath(folder.Path().string());
        PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
        ResetStatics();
        reportId = VaskAnalyticsManager::generalEventReported().AddListener(
            [this](const std::string& code) { reports.push_back(code); });
        data = GameObject::Create("DataManager")->AddComponent<DataManager>();
        MakeSoundManager();
        MakeHud();
    }
    ~MissionFixture() override {
        // The event is static and its listener holds this fixture's address. Left behind, it would
        // write into a destroyed reports list when a later test reports something.
        VaskAnalyticsManager::generalEventReported().RemoveListener(reportId);
        ResetStatics();
        Application::SetPersistentDataPath("");
    }

    // Statics outlive a test in the same process, so they are put back both before and after each
    // one. A timeScale of 0 left by a countdown's run-out, for example, would stop game time in
    // the next test.
    static void ResetStatics() {
        Time::timeScale = 1.f;
        GameManager::IsJacketExplode = false;
        GameManager::levelNoToStartForTesting = 0;
        BarrelExplosionScript::successCalled = false;
        GamePlayUIHandler::rewardGiven = false;
        GamePlayUIHandler::revivedOnce = false;
        GamePlayUIHandler::isWeaponScreenEnabled = false;
        SniperConstants::failedText = FailedText::Killed;
        RemoteValues::Time1ForAds = CalendarClock::TimePoint::min();
    }

    // The child's own flag is set here whatever the parent's state is, so activeSelf can be
    // checked even under an inactive parent.
    static GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
        GameObject* child = GameObject::Create(name, parent->transform());
        child->SetActive(active);
        return child;
    }

    void MakeSoundManager() {
        GameObject* object = GameObject::Create("SoundManager");
        sound = object->AddComponent<SoundManager>();
        // Each pair joins a member pointer with a name, and sound->*field stores the new source in
        // that member.
        for (auto [field, name] : {std::pair{&SoundManager::gamePlayAudioSource, "Music"},
                                   std::pair{&SoundManager::ambientSource, "Ambient"},
                                   std::pair{&SoundManager::heartBeat, "HeartBeat"}}) {
            auto* source = Child(object, name)->AddComponent<AudioSource>();
            source->playOnAwake = false;
            sound->*field = source;
        }
    }

    void MakeHud() {
        GameObject* object = GameObject::Create("Canvas");
        // Off while the panels and labels are assigned, so the display wakes with all of them in
        // place.
        object->SetActive(false);
        hud = object->AddComponent<GamePlayUIHandler>();
        hud->gpPanel = Child(object, "gpPanel", false);
        hud->levelComplete = Child(object, "levelComplete", false);
        hud->levelFail = Child(object, "levelFail", false);
        hud->smokebackground = Child(object, "smoke", false);
        hud->doublerewardpanel = Child(object, "doublerewardpanel", false);
        hud->cash = Child(object, "Cash")->AddComponent<Text>();
        hud->coin = Child(object, "Coin")->AddComponent<Text>();
        object->SetActive(true);
    }

    // A controller for `missions` missions of the mission list, each with its own root
    // (inactive until played) and `kills` enemies to kill; `configure` runs before it wakes.
    GameManager* MakeGameManager(int mission, int kills = 3, std::function<void(GameManager&)> configure = {}) {
        // The mission number is held in two places, the controller's static and the data manager's
        // selection; both are set so that they agree.
        GameManager::levelNoToStartForTesting = mission;
        data->currentLevelSelected = mission;
        GameObject* object = GameObject::Create("GameManager");
        object->SetActive(false);
        game = object->AddComponent<GameManager>();
        // Missions are looked up by index, so the lists need mission + 1 entries: mission 4 makes
        // entries 0 to 4. A negative mission still gets one.
        for (int i = 0; i <= std::max(mission, 0); ++i) {
            GamePlayLevelsData level;
            level.totalEnemiesToDestroy = kills;
            game->gamePlayLevelData.push_back(level);
            GameObject* root = GameObject::Create("Level" + std::to_string(i));
            root->SetActive(false);
            game->allLevelsData.push_back(root);
        }
        // Runs once the lists are filled, so it can change an entry such as gamePlayLevelData[0].
        // An empty function is skipped, since calling it would throw.
        if (configure) configure(*game);
        object->SetActive(true);
        return game;
    }

    // Set-up, start and the first frame, as the scene load would run them.
    GameManager* StartMission(int mission, int kills = 3, std::function<void(GameManager&)> configure = {}) {
        MakeGameManager(mission, kills, std::move(configure));
        Step();
        return game;
    }

    void KillAll() {
        // The count is read once, so changes that OnEliminatenemies makes to it do not shorten the
        // loop: 3 remaining enemies mean 3 calls.
        for (int i = game->currentRemaingEnemies; i > 0; --i) game->OnEliminatenemies();
    }

    bool Reported(const std::string& code) const {
        // Compares whole codes: a stored "L_10_FL" is no match for "FL".
        return std::find(reports.begin(), reports.end(), code) != reports.end();
    }
    int Cash() const { return PlayerPrefs::GetInt("cash"); }
    // Makes the running scene an empty gameplay scene: the ad wrapper hands the result flow back
    // only there.
    void OpenEmptyGamePlayScene() {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the content library is pointed at the folder.
        std::ofstream(folder.Path() / "project.json") << R"({"scenes": ["Startup", "MainMenu", "GamePlay"]})";
        std::filesystem::create_directories(folder.Path() / "scenes");
        std::ofstream(folder.Path() / "scenes/GamePlay.json") << R"({"objects": []})";
        world.content().SetRoot(folder.Path());
        std::vector<std::string> errors;
        // A failure here leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_TRUE(world.scenes().LoadNow("GamePlay", errors));
    }
    int Coins() const { return PlayerPrefs::GetInt("coins"); }

    // As a member it exists before the constructor's body asks for its path, and it outlasts the
    // destructor's body.
    TempFolder folder;
    DataManager* data = nullptr;
    SoundManager* sound = nullptr;
    GamePlayUIHandler* hud = nullptr;
    GameManager* game = nullptr;
    std::vector<std::string> reports;
    unsigned long reportId = 0;
};

}  // namespace deadeye::test
