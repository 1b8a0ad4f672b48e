// The partner runs to his first cover at start, crouches on arrival, runs on to the next cover
// when told, and stays in his last cover when told again.
#include <gtest/gtest.h>

#include "enemies/PartnerManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/kits/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"

namespace deadeye::test {
namespace {

class PartnerManagerTest : public TestWorld {
protected:
    PartnerManagerTest() {
        GameObject::Create("Ground")->AddComponent<BoxCollider>()->set_size({40, 0.1f, 40});  // for the agent's mesh
        GameObject* body = GameObject::Create("Partner");
        body->SetActive(false);
        animator = body->AddComponent<Animator>();
        body->AddComponent<NavMeshAgent>()->speed = 4;
        partner = body->AddComponent<PartnerManager>();
        partner->partnerAnims = animator;
        for (float z : {4.f, 8.f}) {
            GameObject* cover = GameObject::Create("Cover");
            cover->transform()->set_position({0.f, 0.f, z});
            partner->goal.emplace_back(cover->transform());
        }
        body->SetActive(true);
    }
    float Z() const { return partner->transform()->position().z; }

    Animator* animator = nullptr;
    PartnerManager* partner = nullptr;
};

TEST_F(PartnerManagerTest, RunsFromCoverToCoverAndCrouchesOnEachArrival) {
    struct Stage {
        bool toldToMoveOn;
        float coverZ;  // where he ends up
        int goal;
    };
    // The third order has no cover left to go to.
    for (const Stage& stage : {Stage{false, 4, 0}, Stage{true, 8, 1}, Stage{true, 8, 1}}) {
        SCOPED_TRACE(stage.goal);
        if (stage.toldToMoveOn) partner->UpdatePosition();
        Step();
        EXPECT_EQ(partner->currentGoal, stage.goal);
        EXPECT_EQ(animator->GetBool("run"), Z() + 1 < stage.coverZ) << "running while short of the cover";
        RunFor(3);
        EXPECT_NEAR(Z(), stage.coverZ, 1.f);
        EXPECT_FALSE(animator->GetBool("run"));
        EXPECT_TRUE(animator->GetBool("sit"));
    }
}

}  // namespace
}  // namespace deadeye::test
