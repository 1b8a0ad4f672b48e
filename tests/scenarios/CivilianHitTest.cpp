// Civilians of the game's own missions: a rifle hit on a limb where it reaches out of the
// civilian's trigger capsule kills the civilian and loses the mission.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MissionLaunch.h"
#include "enemies/EnemyHealthManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/camera/Camera.h"
#include "support/FreshDataWorld.h"
#include "weapon/Gun.h"

namespace deadeye {
namespace {

class CivilianHitTest : public test::FreshDataWorld {};

TEST_F(CivilianHitTest, AShotAtAnArmOutsideTheTriggerCapsuleKillsTheCivilianAndLosesTheMission) {
    struct Case {
        int mission;
        const char* civilian;
        const char* part;  // below the civilian's root
    };
    // The arms hang 0.3 to each side of the body axis, 0.1 thick; the capsule's radius is 0.32.
    constexpr float kOutsideCapsule = 0.04f;
    const Case cases[] = {
        {1, "Level1/Shopkeeper", "Pelvis/Spine/LeftUpperArm"},
        {1, "Level1/Shopkeeper", "Pelvis/Spine/RightUpperArm/RightForearm"},
        {2, "Level2/Worker", "Pelvis/Spine/LeftUpperArm/LeftForearm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.civilian) + "/" + c.part);
        std::vector<std::string> errors;
        ASSERT_EQ(LaunchMission(world, MissionChoice{0, c.mission}, errors), LaunchStatus::Started);
        Step(1.0 / 60, 3);
        GameObject* civilian = GameObject::Find(c.civilian);
        ASSERT_NE(civilian, nullptr);
        Transform* part = civilian->transform()->Find(c.part);
        ASSERT_NE(part, nullptr);
        auto* health = civilian->GetComponent<EnemyHealthManager>();
        Gun* rifle = FindObjectOfType<Gun>();
        ASSERT_NE(rifle, nullptr);
        ASSERT_TRUE(rifle->NormalCamera);
        Transform* body = civilian->transform();
        const float side = body->InverseTransformPoint(part->position()).x > 0.f ? 1.f : -1.f;
        rifle->NormalCamera->transform()->LookAt(part->position() + body->right() * (side * kOutsideCapsule));
        rifle->Shoot();
        EXPECT_LE(health->m_Health, 0);
        EXPECT_TRUE(GamePlayUIHandler::Instance()->isLevelfail);
    }
}

}  // namespace
}  // namespace deadeye
