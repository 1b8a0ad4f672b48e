// The ragdoll: bones stay put until it starts, then fall limp as bodies held by joints that
// bend the way limbs bend, the struck part takes the push, and the fallen body sleeps.
#include <gtest/gtest.h>

#include "RagdollTestRig.h"
#include "platform/core/Time.h"
#include "platform/physics/BodyJoint.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace deadeye::test {
namespace {

// Drops ragdolls onto a ground slab and checks them as they start, fall, take pushes and come to
// rest. Each test gets a standing soldier in rig, and several build more of them, spaced along x
// so that they do not touch. StartRagdoll turns the bones into bodies, RunFor or Step advances the
// simulation, and the bones are then read for pose, speed and sleep. WidestJointGap looks at rig
// alone, so a test with its own soldier must assign it there first.
class RagdollTest : public TestWorld {
protected:
    void SetUp() override {
        // The slab's top is at 0 and the calf boxes reach down to 0.18 - 0.34 / 2 = 0.01, so the
        // soldier starts just clear of it.
        MakeGround();
        rig = MakeRagdollRig("Soldier", {0.f, 0.f, 0.f});
        Step();
    }

    // Largest distance between a bone and the point where it hangs from its parent bone.
    float WidestJointGap() const {
        const auto& layout = StandingLayout();
        float widest = 0.f;
        // Starts at 1 because bone 0, the pelvis, has no parent bone.
        for (int i = 1; i < kHumanBoneCount; ++i) {
            const int parent = kHumanBoneParent[i];
            // The joint sits halfway between the two bones as they stood.
            const Vector3 half = (layout[static_cast<std::size_t>(i)].position - layout[static_cast<std::size_t>(parent)].position) * 0.5f;
            // The bones stand unrotated, so a standing offset is also a local one. The spine at
            // 1.35 over the pelvis at 1.0 gives a half of 0.175, and both points lie at height
            // 1.175. However the bones turn later, the two points part only if the joint gives.
            const Vector3 onParent = rig.bones[static_cast<std::size_t>(parent)]->TransformPoint(half);
            const Vector3 onBone = rig.bones[static_cast<std::size_t>(i)]->TransformPoint(-half);
            widest = std::max(widest, Vec3::Distance(onParent, onBone));
        }
        return widest;
    }

    RagdollRig rig;
};

TEST_F(RagdollTest, BonesAreNoBodiesUntilTheRagdollStarts) {
    RunFor(1.0);
    EXPECT_FALSE(rig.ragdoll->isRagdoll());
    for (int i = 0; i < kHumanBoneCount; ++i) {
        EXPECT_EQ(rig.ragdoll->BoneBody(i), nullptr);
        EXPECT_EQ(rig.bones[static_cast<std::size_t>(i)]->gameObject()->GetComponent<Rigidbody>(), nullptr);
    }
    // Still at its standing height after a second, so gravity has not touched it.
    EXPECT_NEAR(rig.bone(HumanBone::Pelvis)->position().y, 1.0f, 1e-5f);
    // The skeleton still follows its root.
    rig.root->transform()->set_position({2.f, 0.f, 0.f});
    // The calf stands at x 0.1, and the root has moved by 2.
    EXPECT_NEAR(rig.bone(HumanBone::RightCalf)->position().x, 2.1f, 1e-5f);
}

TEST_F(RagdollTest, StartedRagdollFallsToTheGroundInOnePiece) {
    rig.ragdoll->StartRagdoll();
    ASSERT_TRUE(rig.ragdoll->isRagdoll());
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Rigidbody* body = rig.ragdoll->BoneBody(i);
        ASSERT_NE(body, nullptr) << "bone " << i;
        EXPECT_FALSE(body->isKinematic());
        // The bones leave their chain and hang directly from the root, so from here on the joints
        // and not the hierarchy keep the limbs together.
        EXPECT_EQ(rig.bones[static_cast<std::size_t>(i)]->parent(), rig.root->transform()) << "bone " << i;
    }
    // Read before any step runs, so a difference could come only from the change of parent.
    EXPECT_NEAR(rig.bone(HumanBone::Head)->position().y, 1.72f, 1e-5f) << "detaching keeps the world pose";

    RunFor(4.0);
    // The head started at 1.72, so it must have dropped by more than half a unit.
    EXPECT_LT(rig.bone(HumanBone::Head)->position().y, 1.2f) << "the body collapsed";
    EXPECT_GT(rig.bone(HumanBone::Pelvis)->position().y, 0.f) << "resting on the ground, not through it";
    EXPECT_LT(WidestJointGap(), 0.15f) << "limbs stay joined";
}

TEST_F(RagdollTest, StruckPartIsPushedHarderThanTheRest) {
    const int head = static_cast<int>(HumanBone::Head);
    rig.ragdoll->StartRagdoll({head}, Vector3(0.f, 0.f, 30.f), Vector3(0.f, 0.f, 2.f));
    // Compared before any step, while the speeds come from the push itself and not yet from
    // gravity or the pull of the joints.
    EXPECT_GT(rig.ragdoll->BoneBody(head)->velocity().z, rig.ragdoll->BoneBody(static_cast<int>(HumanBone::LeftCalf))->velocity().z);
    RunFor(2.0);
    EXPECT_GT(rig.bone(HumanBone::Head)->position().z, 0.3f) << "the character fell the way it was shot";
    EXPECT_GT(rig.bone(HumanBone::Head)->position().z, rig.bone(HumanBone::LeftCalf)->position().z);
    EXPECT_LT(WidestJointGap(), 0.15f);
}

TEST_F(RagdollTest, SecondStartOnlyAddsItsPush) {
    rig.ragdoll->StartRagdoll();
    RunFor(0.1);
    Rigidbody* pelvis = rig.ragdoll->BoneBody(0);
    // The body is already moving after 0.1 seconds, so the test measures the change in speed.
    const float before = pelvis->velocity().x;
    rig.ragdoll->StartRagdoll({0}, Vector3(12.f, 0.f, 0.f), Vec3::zero);
    // The same body as before: a second start must not build the bones anew.
    EXPECT_EQ(rig.ragdoll->BoneBody(0), pelvis);
    // A push acts as an impulse, so the speed changes by push over mass: with a mass of 6, a push
    // of 12 adds 2.
    EXPECT_NEAR(pelvis->velocity().x - before, 12.f / rig.ragdoll->boneMass, 1e-4f);
}

TEST_F(RagdollTest, MissingBonesAndOutOfRangePartsAreSkipped) {
    RagdollRig partial = MakeRagdollRig("Partial", {5.f, 0.f, 0.f});
    partial.ragdoll->ragdollBones[static_cast<std::size_t>(HumanBone::Spine)] = nullptr;
    // -1 and 42 lie outside the bone list, while the spine's index is valid but its entry is null.
    // Each has to be skipped in its own way.
    partial.ragdoll->StartRagdoll({-1, 42, static_cast<int>(HumanBone::Spine)}, Vector3(0.f, 0.f, 50.f), Vec3::zero);
    EXPECT_EQ(partial.ragdoll->BoneBody(static_cast<int>(HumanBone::Spine)), nullptr);
    EXPECT_EQ(partial.ragdoll->BoneBody(42), nullptr);
    // The head hangs from the pelvis when the spine between them is missing.
    RunFor(3.0);
    const float headToPelvis = Vec3::Distance(partial.bone(HumanBone::Head)->position(), partial.bone(HumanBone::Pelvis)->position());
    // 0.72 is how far the head stood above the pelvis, 1.72 - 1.0, and 0.2 is slack.
    EXPECT_LT(headToPelvis, 0.72f + 0.2f);
}

TEST_F(RagdollTest, SettingsAndPushesThatAreNotPositiveNumbersAreRefused) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    struct Case {
        const char* name;
        float boneMass, jointStiffness;
        Vector3 partForce, overallForce;
    };
    // Each case has one bad value among good ones, so a failure points to the setting or push that
    // got through.
    const std::vector<Case> cases = {
        {"mass zero", 0.f, 0.3f, Vec3::zero, Vec3::zero},
        {"mass negative", -3.f, 0.3f, Vec3::zero, Vec3::zero},
        {"mass not a number", nan, 0.3f, Vec3::zero, Vec3::zero},
        {"mass infinite", inf, 0.3f, Vec3::zero, Vec3::zero},
        {"stiffness not a number", 6.f, nan, Vec3::zero, Vec3::zero},
        {"part push infinite", 6.f, 0.3f, {0, 0, inf}, Vec3::zero},
        {"overall push not a number", 6.f, 0.3f, Vec3::zero, {nan, 0, 0}},
    };
    const int head = static_cast<int>(HumanBone::Head);
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Soldiers from earlier cases stay on the ground, so each new one stands 5 further along.
        x += 5.f;
        RagdollRig soldier = MakeRagdollRig(c.name, {x, 0.f, 0.f});
        soldier.ragdoll->boneMass = c.boneMass;
        soldier.ragdoll->jointStiffness = c.jointStiffness;
        soldier.ragdoll->StartRagdoll({head}, c.partForce, c.overallForce);
        RunFor(2.0);
        for (int i = 0; i < kHumanBoneCount; ++i) {
            const Rigidbody* body = soldier.ragdoll->BoneBody(i);
            ASSERT_NE(body, nullptr);
            // Every case either sets the default mass or has its own refused for it.
            EXPECT_EQ(body->mass(), RagdollManager::kDefaultBoneMass);
            // A value that is not finite can spread through the joints, so every bone is checked
            // and not just the struck one.
            EXPECT_TRUE(Vec3::IsFinite(soldier.bones[static_cast<std::size_t>(i)]->position())) << "bone " << i;
            EXPECT_TRUE(Vec3::IsFinite(body->velocity())) << "bone " << i;
        }
        // Refusing a value must not stop the ragdoll: the soldier still falls.
        EXPECT_LT(soldier.bone(HumanBone::Head)->position().y, 1.2f) << "the body collapsed";
    }
}

TEST_F(RagdollTest, JointsHoldEveryLimbToItsParentAfterAHardPush) {
    const HumanBone struck[] = {HumanBone::Head, HumanBone::RightForearm, HumanBone::LeftCalf, HumanBone::Spine};
    float x = 0.f;
    for (HumanBone part : struck) {
        SCOPED_TRACE(static_cast<int>(part));
        RagdollRig soldier = MakeRagdollRig("Struck", {x += 5.f, 0.f, 0.f});
        // The whole push goes to one bone with none for the rest, so the joints have to drag the
        // body along.
        soldier.ragdoll->StartRagdoll({static_cast<int>(part)}, Vector3(0.f, 0.f, 40.f), Vec3::zero);
        for (int i = 1; i < kHumanBoneCount; ++i) {
            const auto* joint = soldier.bones[static_cast<std::size_t>(i)]->gameObject()->GetComponent<BodyJoint>();
            ASSERT_NE(joint, nullptr) << "bone " << i;
            // Each bone is joined to its own parent's body, not simply to the pelvis.
            EXPECT_EQ(joint->connectedBody.get(), soldier.ragdoll->BoneBody(kHumanBoneParent[i])) << "bone " << i;
        }
        // WidestJointGap reads rig. The copy holds pointers to the same soldier, so it follows him
        // as he falls.
        rig = soldier;
        RunFor(0.3);
        EXPECT_LT(WidestJointGap(), 0.05f) << "while flying";
        RunFor(3.0);
        EXPECT_LT(WidestJointGap(), 0.03f) << "at rest";
    }
}

TEST_F(RagdollTest, KneesFoldBackwardsOnlyAndElbowsDoNotBendBackwards) {
    struct Case {
        HumanBone limb;
        float push;  // along +z (the character's front)
        bool folds;
    };
    // The calf is pushed both ways to show that the knee gives in one direction only. The forearms
    // are pushed the way an elbow must not go.
    const Case cases[] = {
        {HumanBone::RightCalf, -8.f, true},
        {HumanBone::RightCalf, 8.f, false},
        {HumanBone::RightForearm, -8.f, false},
        {HumanBone::LeftForearm, -8.f, false},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.limb)) + " pushed " + std::to_string(c.push));
        RagdollRig soldier = MakeRagdollRig("Limb", {x += 5.f, 0.f, 0.f});
        const int limb = static_cast<int>(c.limb);
        soldier.ragdoll->StartRagdoll({limb}, Vector3(0.f, 0.f, c.push), Vec3::zero);
        RunFor(0.25);
        // Both bones start unrotated, so a straight limb gives 0. The angle has no sign, so the
        // direction of the bend is known only from the push.
        const float fold = Quat::Angle(soldier.bones[static_cast<std::size_t>(kHumanBoneParent[limb])]->rotation(),
                                       soldier.bones[static_cast<std::size_t>(limb)]->rotation());
        // The limits are far apart on purpose of the check: a bend between 8 and 25 degrees fails
        // either kind of case.
        if (c.folds) EXPECT_GT(fold, 25.f);
        else EXPECT_LT(fold, 8.f);
    }
}

TEST_F(RagdollTest, AFallenBodyFallsAsleepAndIsLeftAlone) {
    rig.ragdoll->StartRagdoll({static_cast<int>(HumanBone::Spine)}, Vector3(0.f, 0.f, 20.f), Vec3::zero);
    RunFor(0.5);
    // A body in the middle of its fall must not be put to sleep.
    EXPECT_FALSE(rig.ragdoll->BoneBody(0)->IsSleeping()) << "still falling";
    RunFor(4.5);
    std::vector<unsigned long> poses;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        ASSERT_TRUE(rig.ragdoll->BoneBody(i)->IsSleeping()) << "bone " << i;
        // Taken once every bone sleeps. The same versions a second later show that the simulation
        // left the poses alone.
        poses.push_back(rig.bones[static_cast<std::size_t>(i)]->poseVersion());
    }
    RunFor(1.0);
    for (int i = 0; i < kHumanBoneCount; ++i)
        EXPECT_EQ(rig.bones[static_cast<std::size_t>(i)]->poseVersion(), poses[static_cast<std::size_t>(i)]) << "bone " << i;
    EXPECT_GT(rig.bone(HumanBone::Pelvis)->position().y, 0.f);
    EXPECT_LT(rig.bone(HumanBone::Head)->position().y, 0.5f);
}

TEST_F(RagdollTest, ABodyThatLiesStillSleepsWithinAFewSlowMotionSteps) {
    // The kill camera's slow motion: a fine step a frame, so each step a body lies still
    // awake is one more frame the simulation works on it for nothing. A soldier laid on his
    // back just above the ground settles at once and then lies still.
    constexpr float kStep = 0.008f;
    // Set to the length of the frames stepped below, so that frame and fixed step stay in line.
    Time::fixedDeltaTime = kStep;
    RagdollRig soldier = MakeRagdollRig("Lying", {5.f, 0.f, 0.f});
    // On his back every bone centre lies at 0.125. The head's radius is 0.12 and the torso boxes
    // are 0.1 deep below their centres, so the head starts 0.005 above the ground and the torso
    // 0.025.
    soldier.root->transform()->SetPositionAndRotation({5.f, 0.125f, 0.f}, Quat::Euler(-90.f, 0.f, 0.f));
    soldier.ragdoll->StartRagdoll();
    // Lying still: every bone below a tenth of its sleep speeds.
    const auto still = [&] {
        for (int i = 0; i < kHumanBoneCount; ++i) {
            const Rigidbody& bone = *soldier.ragdoll->BoneBody(i);
            if (Vec3::Magnitude(bone.velocity()) >= 0.1f * bone.sleepVelocity() ||
                Vec3::Magnitude(bone.angularVelocity()) >= 0.1f * bone.sleepAngularVelocity())
                return false;
        }
        return true;
    };
    // stillSince is the first step of the current still run, or -1 while some bone moves. Any
    // movement starts the run over.
    int step = 0, stillSince = -1;
    // Ends when the pelvis sleeps, or after 500 steps, which is 4 seconds.
    for (; step < 500 && !soldier.ragdoll->BoneBody(0)->IsSleeping(); ++step) {
        Step(kStep);
        if (!still()) stillSince = -1;
        else if (stillSince < 0) stillSince = step;
    }
    // The loop watched the pelvis alone. The other bones must be asleep by the same step.
    for (int i = 0; i < kHumanBoneCount; ++i) ASSERT_TRUE(soldier.ragdoll->BoneBody(i)->IsSleeping()) << "bone " << i;
    ASSERT_GE(stillSince, 0);
    // At 0.008 a step, 18 steps make 0.144 and pass, while 19 make 0.152 and fail.
    EXPECT_LE(static_cast<float>(step - stillSince) * kStep, 0.15f) << "seconds it lay still awake";
}

}  // namespace
}  // namespace deadeye::test
