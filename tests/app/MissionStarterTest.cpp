// The window's start scene selects the mission the command line asked for and switches to
// the gameplay scene; without a request it stays where it is.
#include <gtest/gtest.h>

#include <memory>

#include "app/MissionStarter.h"
#include "data/DataManager.h"
#include "mission/GameManager.h"
#include "platform/app/Application.h"
#include "platform/content/SceneDirector.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Loads the MissionStart scene with and without MissionStarter::requested set, steps some frames
// and looks at which scene is active. The request, the data path and the installed preferences are
// static state that outlives a test, so the fixture points them at a temporary folder and a store
// in memory, then clears the request and the path afterwards. The request has to be in place
// before the scene is loaded.
class MissionStarterTest : public test::TestWorld {
protected:
    MissionStarterTest() {
        Application::SetPersistentDataPath(folder.Path().string());
        PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
    }
    ~MissionStarterTest() override {
        MissionStarter::requested.reset();
        Application::SetPersistentDataPath("");
    }
    test::TempFolder folder;
};

TEST_F(MissionStarterTest, ARequestedMissionIsSelectedAndTheGameplaySceneFollows) {
    MissionStarter::requested = MissionChoice{0, 2};
    std::vector<std::string> errors;
    ASSERT_TRUE(world.scenes().LoadNow("MissionStart", errors)) << (errors.empty() ? "" : errors.front());
    Step();
    // The request is used up by the switch, so loading the start scene again would not start the
    // mission a second time.
    EXPECT_FALSE(MissionStarter::requested);
    EXPECT_EQ(world.scenes().activeScene().name, "GamePlay");
    ASSERT_NE(DataManager::Instance(), nullptr);
    EXPECT_EQ(DataManager::Instance()->currentLevelSelected, 2);
    // Two more frames pass in the gameplay scene before its manager and level are looked at.
    Step(1.0 / 60, 2);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->GetCurrentSelectedLevelNo(), 2);
    EXPECT_EQ(GameManager::Instance()->totalEnemies, 6) << "the depot's two squads";
    EXPECT_TRUE(GameObject::Find("Level2") != nullptr);
}

TEST_F(MissionStarterTest, WithoutARequestTheStartSceneStays) {
    std::vector<std::string> errors;
    ASSERT_TRUE(world.scenes().LoadNow("MissionStart", errors));
    Step(1.0 / 60, 3);
    EXPECT_EQ(world.scenes().activeScene().name, "MissionStart");
}

}  // namespace
}  // namespace deadeye
