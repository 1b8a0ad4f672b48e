// Animator parameters, the designer state machine, speed and the IK pass.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorIKReceiver.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/LoadContext.h"
#include "support/TestWorld.h"

namespace deadeye::test {
namespace {

// Steps animators through frames and checks parameters, state changes and IK calls. The state
// machine tests build a soldier from a JSON description, so its parameters are declared and
// unknown names are refused; the others add a bare Animator, which creates a parameter when it is
// first set. Setting a parameter changes no state by itself: the next step evaluates the
// transitions, so tests set, step and then look at the state.
class AnimatorTest : public TestWorld {
protected:
    // Builds one object from its content description and wakes it.
    GameObject* Build(const nlohmann::json& node) {
        LoadContext context("animator-test");
        ObjectBuilder builder(world, world.content(), context);
        GameObject* object = builder.Build(node, nullptr);
        // Deferred work runs before the error check and before Commit, so its errors are reported
        // too and the object only wakes once that work is done.
        context.RunDeferred();
        EXPECT_TRUE(context.ok()) << (context.errors().empty() ? "" : context.errors().front());
        // A failed build returns null, which is never committed.
        if (object != nullptr) world.Commit(object);
        return object;
    }

    // A soldier's animator: shooting on a trigger and back when the shot has played,
    // walking on a bool, dying from any state.
    Animator* Soldier() {
        // As the tests show, parameter type 1 is a float, 3 an integer, 4 a bool and 9 a trigger.
        // Condition mode 1 needs the parameter set, 2 needs it unset and 3 needs it greater than
        // the threshold. An empty "from" means any state, and the first state listed is where the
        // machine starts.
        const auto node = nlohmann::json::parse(R"({
          "name": "Soldier",
          "components": [{"type": "Animator", "fields": {
            "parameters": [
              {"name": "Shoot", "type": 9}, {"name": "Death", "type": 9},
              {"name": "Walk", "type": 4}, {"name": "Aim", "type": 1, "defaultFloat": 0.25},
              {"name": "Ammo", "type": 3, "defaultInt": 30}, {"name": "Alert", "type": 4, "defaultBool": true}],
            "states": [
              {"name": "Idle"}, {"name": "Walk"}, {"name": "Shoot", "length": 0.5, "loop": false},
              {"name": "Death", "length": 2, "loop": false}],
            "transitions": [
              {"from": "", "to": "Death", "conditions": [{"mode": 1, "parameter": "Death"}]},
              {"from": "Idle", "to": "Shoot", "conditions": [{"mode": 1, "parameter": "Shoot"}]},
              {"from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1},
              {"from": "Idle", "to": "Walk", "conditions": [{"mode": 1, "parameter": "Walk"},
                                                             {"mode": 3, "parameter": "Ammo", "threshold": 0}]},
              {"from": "Walk", "to": "Idle", "conditions": [{"mode": 2, "parameter": "Walk"}]}]
          }}]
        })");
        return Build(node)->GetComponent<Animator>();
    }
};

TEST_F(AnimatorTest, UndeclaredParametersAreCreatedByTheirFirstSet) {
    auto* animator = GameObject::Create("Rifle")->AddComponent<Animator>();
    EXPECT_FALSE(animator->HasParameter("Walk"));
    // Reading does not create the parameter; an unknown name just gives false or zero.
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_EQ(animator->GetFloat("Blend"), 0.f);
    EXPECT_FALSE(Logged("does not exist")) << "without declared parameters any name may be read";
    animator->SetBool("Walk", true);
    animator->SetFloat("Blend", 0.75f);
    animator->SetInteger("Stage", 3);
    animator->SetTrigger("Reload");
    EXPECT_TRUE(animator->GetBool("Walk"));
    EXPECT_EQ(animator->GetFloat("Blend"), 0.75f);
    EXPECT_EQ(animator->GetInteger("Stage"), 3);
    EXPECT_TRUE(animator->GetBool("Reload"));
    animator->SetBool("Walk", false);
    EXPECT_FALSE(animator->GetBool("Walk"));
    // Without a transition to use it up, a trigger stays set until reset.
    Step(1.0 / 60, 10);
    EXPECT_TRUE(animator->GetBool("Reload"));
    animator->ResetTrigger("Reload");
    EXPECT_FALSE(animator->GetBool("Reload"));
    // A name keeps the kind it was created with.
    animator->SetFloat("Walk", 1.f);
    EXPECT_TRUE(Logged("parameter 'Walk' is a bool, not a float"));
    EXPECT_EQ(animator->GetFloat("Walk"), 0.f);
}

TEST_F(AnimatorTest, DeclaredParametersStartAtTheirDefaultsAndRefuseOthers) {
    Animator* animator = Soldier();
    EXPECT_EQ(animator->GetFloat("Aim"), 0.25f);
    EXPECT_EQ(animator->GetInteger("Ammo"), 30);
    EXPECT_TRUE(animator->GetBool("Alert"));
    EXPECT_FALSE(animator->GetBool("Walk"));

    animator->SetBool("Stab", true);
    EXPECT_TRUE(Logged("parameter 'Stab' does not exist"));
    EXPECT_FALSE(animator->HasParameter("Stab"));
    // A trigger cannot be set as a bool, so the attempt must leave it unset and start no shot.
    animator->SetBool("Shoot", true);
    EXPECT_TRUE(Logged("parameter 'Shoot' is a trigger, not a bool"));
    EXPECT_FALSE(animator->GetBool("Shoot"));
    // An integer is not converted for a float parameter: Aim keeps its default of 0.25.
    animator->SetInteger("Aim", 2);
    EXPECT_EQ(animator->GetFloat("Aim"), 0.25f);

    // Reading an unknown name says so as setting it does, and reads as nothing.
    const std::pair<const char*, std::function<float()>> reads[] = {
        {"Crouch", [&] { return animator->GetBool("Crouch") ? 1.f : 0.f; }},
        {"Blend", [&] { return animator->GetFloat("Blend"); }},
        {"Stage", [&] { return static_cast<float>(animator->GetInteger("Stage")); }},
    };
    // Each getter is wrapped to return a float, so one loop can check both the zero result and the
    // log line for all three kinds.
    for (const auto& [name, read] : reads) {
        EXPECT_EQ(read(), 0.f) << name;
        EXPECT_TRUE(Logged(std::string("parameter '") + name + "' does not exist")) << name;
    }
    EXPECT_FALSE(animator->HasParameter("Sneak"));
    EXPECT_FALSE(Logged("'Sneak'")) << "asking whether a parameter exists is no mistake";
}

TEST_F(AnimatorTest, TriggersFireOneTransitionAndAreUsedUp) {
    Animator* animator = Soldier();
    // The first step enters the start state.
    Step();
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->SetTrigger("Shoot");
    // One step both takes the transition and clears the trigger, so a single set cannot fire
    // twice.
    Step();
    EXPECT_TRUE(animator->IsInState("Shoot"));
    EXPECT_FALSE(animator->GetBool("Shoot")) << "the transition used the trigger up";
    // The shot plays for 0.5 s, then its exit-time transition returns to Idle.
    RunFor(0.4);
    EXPECT_TRUE(animator->IsInState("Shoot"));
    // 0.4 + 0.2 = 0.6 s, past the 0.5 s length that exit time 1 stands for.
    RunFor(0.2);
    EXPECT_TRUE(animator->IsInState("Idle"));

    // A bool holds its transition for as long as it is set, with every condition needed.
    animator->SetInteger("Ammo", 0);
    animator->SetBool("Walk", true);
    Step();
    EXPECT_TRUE(animator->IsInState("Idle")) << "no ammo: the Greater condition fails";
    animator->SetInteger("Ammo", 5);
    Step();
    EXPECT_TRUE(animator->IsInState("Walk"));
    // Only a transition that tests a trigger uses it up. In Walk nothing tests this one, so it is
    // still set after five frames.
    animator->SetTrigger("Shoot");
    Step(1.0 / 60, 5);
    EXPECT_TRUE(animator->IsInState("Walk")) << "no transition from Walk tests Shoot";
    EXPECT_TRUE(animator->GetBool("Shoot"));

    // From any state, but not again once there.
    animator->SetTrigger("Death");
    Step();
    EXPECT_TRUE(animator->IsInState("Death"));
    animator->SetTrigger("Death");
    Step();
    EXPECT_TRUE(animator->GetBool("Death")) << "no transition from Death into itself";
    // 3 s is beyond the 2 s length, and the normalized time stops at 1 instead of reaching 1.5.
    RunFor(3.0);
    EXPECT_FLOAT_EQ(animator->currentStateNormalizedTime(), 1.f) << "a clip that does not loop holds its end";
}

TEST_F(AnimatorTest, SpeedScalesStateTimeAndZeroHoldsIt) {
    Animator* animator = Soldier();
    animator->SetTrigger("Shoot");
    // This frame enters Shoot but adds nothing to its time, which is why the normalized time below
    // is exactly 0.
    Step(0.1);
    ASSERT_TRUE(animator->IsInState("Shoot"));
    animator->set_speed(0.f);
    RunFor(2.0);
    EXPECT_TRUE(animator->IsInState("Shoot")) << "frozen zombies stay in their pose";
    EXPECT_FLOAT_EQ(animator->currentStateNormalizedTime(), 0.f);
    animator->set_speed(0.5f);
    // 0.5 s at speed 0.5 is 0.25 s of state time, half of the 0.5 s length.
    RunFor(0.5);
    EXPECT_NEAR(animator->currentStateNormalizedTime(), 0.5f, 0.04f);
    // A disabled animator stands still too.
    animator->set_enabled(false);
    // If the state kept running, this second would add 0.5 s of state time and finish the shot, so
    // still being in Shoot proves the hold.
    RunFor(1.0);
    EXPECT_TRUE(animator->IsInState("Shoot"));
    animator->set_enabled(true);
    // 0.25 s of the shot is left, which takes 0.5 s at half speed; one second is enough to end it
    // and return to Idle.
    RunFor(1.0);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

// Pulls both hands to two targets in the IK pass, like the rifle-holding helper.
class HandTargets : public Behaviour, public AnimatorIKReceiver {
public:
    void OnAnimatorIK(int layerIndex) override {
        ++calls;
        layer = layerIndex;
        // The pass only reaches receivers on the animator's own object, so the lookup finds one
        // here.
        auto* animator = GetComponent<Animator>();
        const float weight = useIk ? 2.f : 0.f;  // weights above one are clamped
        for (AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
            animator->SetIKPositionWeight(goal, weight);
            animator->SetIKRotationWeight(goal, weight);
        }
        animator->SetIKPosition(AvatarIKGoal::LeftHand, left);
        animator->SetIKRotation(AvatarIKGoal::LeftHand, Quat::Euler(0, 90, 0));
        // The right hand gets a weight for rotation but no rotation target of its own.
        animator->SetIKPosition(AvatarIKGoal::RightHand, right);
    }
    bool useIk = true;
    Vector3 left{-0.3f, 1.2f, 0.4f}, right{0.3f, 1.2f, 0.5f};
    int calls = 0;
    // Starts at -1 so that a 0 seen later must have come from a call.
    int layer = -1;
};

TEST_F(AnimatorTest, IKPassCallsReceiversOnItsObjectOncePerFrame) {
    GameObject* soldier = GameObject::Create("Soldier");
    auto* animator = soldier->AddComponent<Animator>();
    auto* hands = soldier->AddComponent<HandTargets>();
    auto* elsewhere = GameObject::Create("Other")->AddComponent<HandTargets>();

    Step(1.0 / 60, 3);
    EXPECT_EQ(hands->calls, 3);
    EXPECT_EQ(hands->layer, 0);
    EXPECT_EQ(elsewhere->calls, 0) << "no animator on its object";
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.f);
    EXPECT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::RightHand), 1.f);
    // A goal that no receiver touched keeps a weight of 0.
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0.f);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), hands->right);
    // Compared by angle, because a quaternion and its negation stand for the same rotation.
    EXPECT_LT(Quat::Angle(animator->GetIKRotation(AvatarIKGoal::LeftHand), Quat::Euler(0, 90, 0)), 1e-3f);

    hands->useIk = false;
    Step();
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.f);

    // No pass while the receiver, the animator or its IK pass is off.
    const int before = hands->calls;
    // Each switch goes off for one frame with the other two on, so each must stop the pass by
    // itself.
    hands->set_enabled(false);
    Step();
    hands->set_enabled(true);
    animator->set_enabled(false);
    Step();
    animator->set_enabled(true);
    animator->set_ikPass(false);
    Step();
    EXPECT_EQ(hands->calls, before);
    animator->set_ikPass(true);
    Step();
    // Exactly one more call: skipped frames are not made up for.
    EXPECT_EQ(hands->calls, before + 1);

    // Weights are clamped at the lower end too, and the look-at values may be set outside the
    // pass.
    animator->SetLookAtWeight(-1.f);
    animator->SetLookAtPosition({0, 1.7f, 10});
    EXPECT_EQ(animator->lookAtWeight(), 0.f);
    EXPECT_EQ(animator->lookAtPosition(), Vector3(0, 1.7f, 10));
}

// Frames of a scene without receivers pass no IK call; one that joins later, on the
// animator's object or on one switched on, hears the next pass.
TEST_F(AnimatorTest, AReceiverThatJoinsLaterHearsTheNextIKPass) {
    GameObject* soldier = GameObject::Create("Soldier");
    soldier->AddComponent<Animator>();
    GameObject* helper = GameObject::Create("Helper");
    // Switched off before its components are added, so neither of them starts out active.
    helper->SetActive(false);
    helper->AddComponent<Animator>();
    auto* helperHands = helper->AddComponent<HandTargets>();
    Step(1.0 / 60, 2);
    // Added after two frames without any active receiver, so the animator has to notice it late.
    auto* hands = soldier->AddComponent<HandTargets>();
    Step();
    EXPECT_EQ(hands->calls, 1);
    EXPECT_EQ(helperHands->calls, 0) << "its object is off";
    helper->SetActive(true);
    Step();
    EXPECT_EQ(hands->calls, 2);
    EXPECT_EQ(helperHands->calls, 1);
    // Removing one receiver must not disturb the other, whose count goes from 1 to 3 over two
    // frames. The destroyed one is not read again, as its pointer may no longer be valid.
    Object::Destroy(hands);
    Step(1.0 / 60, 2);
    EXPECT_EQ(helperHands->calls, 3);
}

}  // namespace
}  // namespace deadeye::test
