// A mission root's enemy activation: the auto-aim pick, enemies switched on one after
// another, path ends that fail the mission, and the forwarded start of play.
#include <gtest/gtest.h>

#include "enemies/AttackPlayerScript.h"
#include "enemies/EnemyHealthManager.h"
#include "mission/LevelHandlerGamePlay.h"
#include "mission/MissionFixture.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/reflect/LoadContext.h"
#include "platform/reflect/TypeRegistry.h"
#include "weapon/FPSController.h"

namespace deadeye {
namespace {

// Drives a mission root that MakeRoot builds switched off, so a test can set the mission number
// and the handler's fields first and then switch the root on, which is when the checked work
// happens. The mission number goes through the static GameManager::levelNoToStartForTesting, so it
// is set before that switch. Results are read from the auto-aim target of the shared view, the
// amITarget marks of the enemies, the flags of the heads-up display and the listeners on the
// controller's start event.
class LevelHandlerGamePlayTest : public test::MissionFixture {
protected:
    LevelHandlerGamePlayTest() { view = GameObject::Create("Player")->AddComponent<FPSController>(); }

    // A mission root with `count` soldiers, each with a health component, a body and a first child.
    LevelHandlerGamePlay* MakeRoot(int count, bool active = false) {
        GameObject* root = GameObject::Create("Root");
        // Off before the handler is added, so that it does not wake with an empty enemy list; the
        // tests switch it on once their values are in place.
        root->SetActive(false);
        auto* level = root->AddComponent<LevelHandlerGamePlay>();
        for (int i = 0; i < count; ++i) {
            GameObject* enemy = Child(root, "Enemy" + std::to_string(i), active);
            enemy->AddComponent<EnemyHealthManager>();
            // Pelvis is the enemy's child 0 and Spine, one level deeper, is its body. The two
            // possible aim points are different objects, so a test can tell which one was taken.
            GameObject* pelvis = Child(enemy, "Pelvis");
            enemy->AddComponent<AttackPlayerScript>()->body = Child(pelvis, "Spine");
            level->enemies.push_back(enemy);
        }
        return level;
    }
    int Marked(const LevelHandlerGamePlay& level) const {
        int marked = 0;
        for (const auto& enemy : level.enemies) marked += enemy->GetComponent<EnemyHealthManager>()->amITarget;
        return marked;
    }

    FPSController* view = nullptr;
};

TEST_F(LevelHandlerGamePlayTest, TheFirstTwoMissionsAimAtTheSoldiersBodyOthersAtItsFirstChild) {
    // Missions 0 and 1 stand on the body side of the boundary, 4 on the first-child side.
    for (int mission : {0, 1, 4}) {
        SCOPED_TRACE(mission);
        GameManager::levelNoToStartForTesting = mission;
        // The view outlives the passes of this loop, so the target left by the mission before is
        // cleared.
        view->TargetToAutoAim.reset();
        LevelHandlerGamePlay* level = MakeRoot(4);
        level->gameObject()->SetActive(true);
        // Which of the four is marked is left open. The test must stop here if none is, since
        // picked would stay null and be dereferenced below.
        ASSERT_EQ(Marked(*level), 1);
        GameObject* picked = nullptr;
        for (const auto& enemy : level->enemies)
            if (enemy->GetComponent<EnemyHealthManager>()->amITarget) picked = enemy.get();
        GameObject* expected = mission <= 1 ? picked->GetComponent<AttackPlayerScript>()->body.get()
                                            : picked->transform()->GetChild(0)->gameObject();
        EXPECT_EQ(view->TargetToAutoAim.get(), expected);
    }
}

TEST_F(LevelHandlerGamePlayTest, TheRandomEnemyMissionHasNoTargetAndTheConvoyKeepsItsOwn) {
    GameObject* kept = GameObject::Create("Kept");
    // Mission 9 clears even a target that was already set and marks nobody; mission 8 leaves the
    // target in place and still marks one of its three enemies. The cast gives both tuples the
    // same type, which the braced list needs.
    for (auto [mission, expected, marked] : {std::tuple{9, static_cast<GameObject*>(nullptr), 0}, std::tuple{8, kept, 1}}) {
        SCOPED_TRACE(mission);
        GameManager::levelNoToStartForTesting = mission;
        view->TargetToAutoAim = kept;
        LevelHandlerGamePlay* level = MakeRoot(3);
        level->gameObject()->SetActive(true);
        EXPECT_EQ(view->TargetToAutoAim.get(), expected);
        EXPECT_EQ(Marked(*level), marked);
    }
}

TEST_F(LevelHandlerGamePlayTest, AnEmptyEnemyListLeavesTheTargetAlone) {
    GameManager::levelNoToStartForTesting = 4;
    LevelHandlerGamePlay* level = MakeRoot(0);
    level->gameObject()->SetActive(true);
    EXPECT_FALSE(view->TargetToAutoAim);
}

TEST_F(LevelHandlerGamePlayTest, EnemiesComeOnInListOrderAtLeastAFrameAndTheMinimumPauseApart) {
    GameManager::levelNoToStartForTesting = 4;
    LevelHandlerGamePlay* level = MakeRoot(4);
    level->enableOneAfterOther = true;
    level->gameObject()->SetActive(true);
    // -1 means not seen on yet, as the clock gives no negative times here.
    std::vector<double> cameOn(4, -1);
    // Ends when the last enemy is on, or after 400 frames, about 3.3 seconds, so a chain that
    // stalls fails at the assertion below instead of looping forever.
    for (int frame = 0; frame < 400 && cameOn.back() < 0; ++frame) {
        for (std::size_t i = 0; i < 4; ++i)
            if (cameOn[i] < 0 && level->enemies[i]->activeSelf()) cameOn[i] = Time::time;
        Step(1.0 / 120);
    }
    for (std::size_t i = 1; i < 4; ++i) {
        ASSERT_GE(cameOn[i], 0) << i;
        // A frame lasts about 0.0083 seconds, so one frame is shorter than the 0.013 pause and a
        // gap takes at least two, about 0.0167. The small tolerance absorbs rounding in the
        // subtraction.
        EXPECT_GE(cameOn[i] - cameOn[i - 1], 0.013 - 1e-6) << i;
    }
}

TEST_F(LevelHandlerGamePlayTest, AnEnemyReachingItsPathsEndFailsTheMissionWhenSoConfigured) {
    // Off by default: a path's end means nothing.
    {
        GameManager::levelNoToStartForTesting = 4;
        LevelHandlerGamePlay* quiet = MakeRoot(1, true);
        quiet->enemies[0]->AddComponent<PathMover>();
        quiet->gameObject()->SetActive(true);
        quiet->enemies[0]->GetComponent<PathMover>()->pathCompleted.Invoke();
        EXPECT_FALSE(hud->isLevelfail);
    }
    // The block above needed no mission controller; this part does, because it ends by checking
    // the controller's isCompleted.
    StartMission(4, 2);
    GameManager::levelNoToStartForTesting = 4;
    LevelHandlerGamePlay* level = MakeRoot(2, true);
    for (const auto& enemy : level->enemies) enemy->AddComponent<PathMover>();
    // The flag is a private designer value; content sets it.
    // A private designer value: set it as the content would.
    LoadContext context("test");
    // The string must match the registered field name, odd spelling included. It is loaded while
    // the root is still off, so the option is there when the root comes on.
    TypeRegistry::Find<LevelHandlerGamePlay>()->FindField("addLevelFailEventOnPathComplet")->load(level, true, context);
    level->gameObject()->SetActive(true);
    EXPECT_FALSE(hud->isLevelfail);
    // The second enemy is used, which shows that the handler does not listen to the first one
    // alone.
    level->enemies[1]->GetComponent<PathMover>()->pathCompleted.Invoke();
    EXPECT_TRUE(hud->isLevelfail);
    EXPECT_TRUE(game->isCompleted);
}

TEST_F(LevelHandlerGamePlayTest, TheStartOfPlayIsForwardedWhileTheRootIsOn) {
    MakeGameManager(4, 1);
    LevelHandlerGamePlay* level = MakeRoot(1);
    int raised = 0;
    level->gameStartAction.AddListener([&] { ++raised; });
    level->gameObject()->SetActive(true);
    game->gameStartedEvent.Invoke();
    level->gameObject()->SetActive(false);
    game->gameStartedEvent.Invoke();
    // The controller's event was raised twice, once with the root on and once with it off, and
    // only the first got through.
    EXPECT_EQ(raised, 1);
}

TEST_F(LevelHandlerGamePlayTest, TheIdleStartListenerComesAndGoesWithTheRoot) {
    MakeGameManager(4, 1);
    // The event may have listeners of its own already, so later counts are compared with this one.
    const std::size_t before = game->gameStartedEvent.listenerCount();
    for (bool useEvent : {false, true}) {
        SCOPED_TRACE(useEvent);
        LevelHandlerGamePlay* level = MakeRoot(1);
        LoadContext context("test");
        TypeRegistry::Find<LevelHandlerGamePlay>()->FindField("useEvent")->load(level, useEvent, context);
        level->gameObject()->SetActive(true);
        // One listener is added in either case and a second only with useEvent set: before + 1 in
        // the first pass, before + 2 in the second.
        EXPECT_EQ(game->gameStartedEvent.listenerCount(), before + (useEvent ? 2 : 1));
        level->gameObject()->SetActive(false);
        EXPECT_EQ(game->gameStartedEvent.listenerCount(), before) << "a destroyed root leaves no call behind";
    }
}

}  // namespace
}  // namespace deadeye
