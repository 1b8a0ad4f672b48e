// The partner mission on the game's own layout, played by the bot: the partner runs to his
// first cover at once, on to the next when the first soldier falls, is told he is safe at each
// death, and is never shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MissionBot.h"
#include "app/MissionLaunch.h"
#include "enemies/EnemyHealthManager.h"
#include "enemies/PartnerManager.h"
#include "mission/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "support/FreshDataWorld.h"

namespace deadeye {
namespace {

class PartnerMissionTest : public test::FreshDataWorld {
protected:
    static float GroundDistance(GameObject* a, const char* b) {
        Vector3 offset = GameObject::Find(b)->transform()->position() - a->transform()->position();
        offset.y = 0;
        return Vec3::Magnitude(offset);
    }

    ScriptedInputSource& input = InputSystem::For(world).UseSource<ScriptedInputSource>();
};

TEST_F(PartnerMissionTest, ThePartnerRunsCoverToCoverAsTheSoldiersFallAndTheBotNeverShootsHim) {
    std::vector<std::string> errors;
    ASSERT_EQ(LaunchMission(world, MissionChoice{0, 3}, errors), LaunchStatus::Started);
    GameObject* partner = GameObject::Find("Level3/Partner");
    ASSERT_NE(partner, nullptr);
    RunFor(4);
    EXPECT_LT(GroundDistance(partner, "Level3/Goal0"), 1.f) << "in his first cover before play starts";
    EXPECT_TRUE(partner->GetComponent<Animator>()->GetBool("sit"));

    MissionBot bot(input);
    GameManager* game = GameManager::Instance();
    EnemyHealthManager* firstSoldier = GameObject::Find("Level3/SoldierA")->GetComponent<EnemyHealthManager>();
    bool movedOnAfterFirstKill = false;
    for (int frame = 0; frame < 60 * 60 && !game->isCompleted; ++frame) {
        const bool firstSoldierDown = firstSoldier->isDead();
        bot.Think();
        Step();
        // The first soldier's death sends the partner on at once.
        if (!firstSoldierDown && firstSoldier->isDead())
            movedOnAfterFirstKill = partner->GetComponent<PartnerManager>()->currentGoal == 1;
    }
    EXPECT_TRUE(game->isCompleted);
    EXPECT_EQ(game->currentRemaingEnemies, 0) << "won, not lost";
    EXPECT_TRUE(movedOnAfterFirstKill);
    EXPECT_GT(partner->GetComponent<EnemyHealthManager>()->m_Health, 0) << "the partner is never hit";
    EXPECT_TRUE(partner->GetComponent<Animator>()->GetBool("safe"));
    RunFor(3);
    EXPECT_LT(GroundDistance(partner, "Level3/Goal1"), 1.f) << "in his second cover at the end";
}

}  // namespace
}  // namespace deadeye
