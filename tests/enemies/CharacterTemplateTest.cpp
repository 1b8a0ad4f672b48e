// A character made from its content template: the head collider is found by a ray before the
// body, leads up to the character's health, and a kill lets the whole skeleton fall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/EnemyHealthManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/GameObject.h"
#include "platform/kits/ragdoll/HumanBone.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"

namespace deadeye::test {
namespace {

// Loads a scene with characters built from their content template and checks bone order, tags, hit
// colliders and the fall after a kill. SetUp loads the scene and steps once; each test then works
// on what the scene holds, so the names and heights used here must match the content files. The
// ray test climbs from the collider it hit to the health manager, and the kill test goes from the
// health manager to the ragdoll.
class CharacterTemplateTest : public TestWorld {
protected:
    void SetUp() override {
        world.content().SetRoot(FixturePath("enemies"));
        std::vector<std::string> errors;
        // A fatal failure here makes GoogleTest skip the test body, so the tests never look for
        // objects in a scene that did not load.
        ASSERT_TRUE(world.scenes().LoadNow("Range", errors)) << (errors.empty() ? "" : errors.front());
        Step();
    }
};

TEST_F(CharacterTemplateTest, BonesComeInTheRagdollOrderWithTheirTags) {
    GameObject* soldier = GameObject::Find("Soldier");
    ASSERT_NE(soldier, nullptr);
    auto* ragdoll = soldier->GetComponent<RagdollManager>();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_EQ(ragdoll->ragdollBones.size(), static_cast<std::size_t>(kHumanBoneCount));
    // The bone list is indexed by HumanBone, so a template that lists its bones in another order
    // would give the wrong tag here.
    EXPECT_EQ(ragdoll->ragdollBones[static_cast<std::size_t>(HumanBone::Head)]->gameObject()->tag(), "Head");
    EXPECT_EQ(ragdoll->ragdollBones[static_cast<std::size_t>(HumanBone::RightCalf)]->gameObject()->name(), "RightCalf");
    for (const Ref<Transform>& bone : ragdoll->ragdollBones) {
        ASSERT_TRUE(bone);
        EXPECT_TRUE(bone->IsChildOf(soldier->transform())) << bone->gameObject()->name() << " belongs to its own character";
    }
    EXPECT_EQ(GameObject::Find("Civilian")->GetComponent<EnemyHealthManager>()->civilianType, CivilianType::LOCAL);
}

TEST_F(CharacterTemplateTest, RayAtTheHeadFindsTheCharactersHealth) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f, 1.72f, 0.f), Vec3::forward, hit, 2000.f));
    EXPECT_EQ(hit.collider->gameObject()->tag(), "Head");
    auto* ehm = hit.collider->gameObject()->GetComponentInParent<EnemyHealthManager>();
    ASSERT_NE(ehm, nullptr);
    EXPECT_EQ(ehm->gameObject()->name(), "Soldier");
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f, 1.35f, 0.f), Vec3::forward, hit, 2000.f));
    EXPECT_EQ(hit.collider->gameObject()->tag(), "Enemy");
}

TEST_F(CharacterTemplateTest, KilledCharacterFallsAsARagdoll) {
    GameObject* soldier = GameObject::Find("Soldier");
    auto* ehm = soldier->GetComponent<EnemyHealthManager>();
    auto* ragdoll = soldier->GetComponent<RagdollManager>();
    ASSERT_EQ(ehm->m_Health, 100);
    // Takes the full 100 points; the ragdoll is checked before any step, so it has to start within
    // this call.
    ehm->ApplyDamage(100, true);
    ASSERT_TRUE(ragdoll->isRagdoll());
    for (int i = 0; i < kHumanBoneCount; ++i) EXPECT_NE(ragdoll->BoneBody(i), nullptr) << i;
    RunFor(4.0);
    const float head = ragdoll->ragdollBones[static_cast<std::size_t>(HumanBone::Head)]->position().y;
    // Starting near 1.7, a head below 1.0 has fallen, and one above 0 has not gone through the
    // ground.
    EXPECT_LT(head, 1.0f);
    EXPECT_GT(head, 0.f);
    // The other character still stands.
    EXPECT_NEAR(GameObject::Find("Civilian/Pelvis")->transform()->position().y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace deadeye::test
