// The small scene scripts around the start of play: the object that starts the mission when
// it comes on, and the random tip line.
#include <gtest/gtest.h>

#include "mission/MissionFixture.h"
#include "mission/TimeScriptToCompleteLevel.h"
#include "mission/TipsScript.h"
#include "platform/camera/Camera.h"

namespace deadeye {
namespace {

// Adds no set-up of its own to the mission fixture. One test wakes a starter object while the
// mission is held back by its opening; the other gives a tip script its list and label and lets
// one frame pass.
class PlayStartersTest : public test::MissionFixture {};

TEST_F(PlayStartersTest, SwitchingTheStarterOnStartsPlayWithTheGameplayCamera) {
    StartMission(0, 2, [](GameManager& g) { g.gamePlayLevelData[0].hasCutSceneOnStart = true; });
    // Play must still be waiting here, or the later check would not show that the starter began
    // it.
    ASSERT_FALSE(game->gameStarted);
    GameObject* object = GameObject::Create("Starter");
    object->SetActive(false);
    auto* starter = object->AddComponent<TimeScriptToCompleteLevel>();
    starter->cam = GameObject::Create("Camera")->AddComponent<Camera>();
    // Off beforehand, so that an enabled camera at the end is the starter's doing.
    starter->cam->set_enabled(false);
    object->SetActive(true);
    EXPECT_TRUE(game->gameStarted);
    EXPECT_EQ(game->currentRemaingEnemies, 2);
    EXPECT_TRUE(starter->cam->enabled());
}

TEST_F(PlayStartersTest, TheTipLineShowsOneOfTheTips) {
    const std::vector<std::string> tips{"breathe", "aim", "wait"};
    // The tip is picked at random, so several fresh scripts are tried.
    for (int run = 0; run < 5; ++run) {
        auto* script = GameObject::Create("Tips")->AddComponent<TipsScript>();
        script->tips = tips;
        script->tipsText = Child(script->gameObject(), "Label")->AddComponent<Text>();
        Step();
        EXPECT_NE(std::find(tips.begin(), tips.end(), script->tipsText->text), tips.end()) << script->tipsText->text;
    }
}

}  // namespace
}  // namespace deadeye
