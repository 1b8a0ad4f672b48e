// Drives a character's or prop's animation from parameters that game code sets: bools,
// floats, ints and triggers, an optional state machine of designer states and transitions,
// a playback speed, and the inverse-kinematics goals of hands, feet and gaze.
//
// Without declared parameters any name may be set and is created on first use; with a
// declared list, setting an unknown name or the wrong kind is logged and ignored, and
// reading an unknown name is logged and reads as zero.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/animation/AnimatorParameter.h"
#include "platform/animation/AnimatorState.h"
#include "platform/animation/AnimatorTransition.h"
#include "platform/animation/AvatarIKGoal.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T>
class Reflector;
class AnimationSystem;

class Animator : public Behaviour {
public:
    ~Animator() override;

    // Multiplies the advance of state time; 0 holds the pose.
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }

    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    // Sets a trigger; it stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // A bool's value, or whether a trigger is set; false (and zero) for unknown names.
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Jumps to a state and starts it from the beginning; unknown names are logged.
    void Play(const std::string& state);
    // Empty when the animator has no states.
    const std::string& currentStateName() const;
    bool IsInState(const std::string& state) const { return !states_.empty() && currentStateName() == state; }
    // Time in the current state in lengths of it; whole numbers count completed loops.
    float currentStateNormalizedTime() const;

    // Inverse kinematics goals: weights in [0, 1], targets in world space.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
    const Vector3& GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    const Quaternion& GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    void SetLookAtWeight(float weight);
    void SetLookAtPosition(const Vector3& position) { lookAtPosition_ = position; }
    float lookAtWeight() const { return lookAtWeight_; }
    const Vector3& lookAtPosition() const { return lookAtPosition_; }

    // Whether the frame's pass calls OnAnimatorIK on the receivers of this object.
    bool ikPass() const { return ikPass_; }
    void set_ikPass(bool ikPass) { ikPass_ = ikPass; }

    // One frame: advances the current state by deltaTime x speed, takes at most one
    // transition, then runs the IK pass. The animation system calls it.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Animator>& r);

private:
    struct Value {
        std::string name;
        AnimatorParameterType type;
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    struct IKGoal {
        float positionWeight = 0.f;
        float rotationWeight = 0.f;
        Vector3 position{0.f};
        Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    };

    // The parameter, created with that type when nothing was declared; null (logged) when
    // it is unknown or of another kind.
    Value* Writable(const std::string& name, AnimatorParameterType type);
    const Value* Find(const std::string& name) const;
    // The named parameter; null, and logged when parameters are declared, when unknown.
    const Value* Readable(const std::string& name) const;
    void EnsureValues() const;
    bool Holds(const AnimatorCondition& condition) const;
    void TakeTransitions();
    void RunIKPass();
    int StateIndex(const std::string& name) const;
    const IKGoal& Goal(AvatarIKGoal goal) const { return goals_[static_cast<std::size_t>(goal)]; }
    IKGoal& Goal(AvatarIKGoal goal) { return goals_[static_cast<std::size_t>(goal)]; }

    // Designer data.
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;  // the first is the entry state
    std::vector<AnimatorTransition> transitions_;
    float speed_ = 1.f;
    bool ikPass_ = true;

    // Run-time state.
    mutable std::vector<Value> values_;
    mutable bool valuesReady_ = false;
    int state_ = 0;
    float stateTime_ = 0.f;  // seconds into the current state, at the state's own speed
    std::array<IKGoal, kAvatarIKGoalCount> goals_{};
    float lookAtWeight_ = 0.f;
    Vector3 lookAtPosition_{0.f};
    AnimationSystem* system_ = nullptr;
};

}  // namespace deadeye
