// Animator parameters, the state machine step and the IK pass.
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorIKReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {

// Game code sets named parameters; Advance moves the state time on, tests the transitions against
// those parameters, and then calls the IK receivers on the object. Find is the silent lookup
// behind conditions and HasParameter, Readable adds logging for the getters, and Writable adds
// creation and a kind check for the setters. Enabling registers the animator with the
// AnimationSystem, which calls Advance.
const char* KindName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// currentStateName returns a reference, so the case without states needs a string that outlives
// the call.
const std::string kNoState;

}  // namespace

Animator::~Animator() {
    if (system_ != nullptr) system_->Remove(this);
}

// Copies the declared defaults into the live values on first access, so a getter may be the first
// call. Later changes to parameters_ are not picked up.
void Animator::EnsureValues() const {
    if (valuesReady_) return;
    valuesReady_ = true;
    for (const AnimatorParameter& p : parameters_)
        values_.push_back({p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
}

// The result points into values_, so it holds only until another parameter is created, which may
// move the elements.
const Animator::Value* Animator::Find(const std::string& name) const {
    EnsureValues();
    for (const Value& value : values_)
        if (value.name == name) return &value;
    return nullptr;
}

const Animator::Value* Animator::Readable(const std::string& name) const {
    const Value* value = Find(name);
    // With nothing declared, a name that has not been set yet is normal and is not logged.
    if (value == nullptr && !parameters_.empty())
        Log::Line("Animator on '", gameObject()->name(), "': parameter '", name, "' does not exist.");
    return value;
}

Animator::Value* Animator::Writable(const std::string& name, AnimatorParameterType type) {
    auto* value = const_cast<Value*>(Readable(name));
    if (value == nullptr) {
        // Readable has already logged the unknown name.
        if (!parameters_.empty()) return nullptr;
        // The first setter fixes the kind: after SetBool creates a name, SetFloat on it is logged
        // and ignored.
        values_.push_back({name, type});
        return &values_.back();
    }
    if (value->type != type) {
        Log::Line("Animator on '", gameObject()->name(), "': parameter '", name, "' is a ", KindName(value->type),
                  ", not a ", KindName(type), ".");
        return nullptr;
    }
    return value;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Value* v = Writable(name, AnimatorParameterType::Bool)) v->b = value;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Value* v = Writable(name, AnimatorParameterType::Float)) v->f = value;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Value* v = Writable(name, AnimatorParameterType::Int)) v->i = value;
}

void Animator::SetTrigger(const std::string& name) {
    // Triggers share the b field with bools, which is why GetBool can read them.
    if (Value* v = Writable(name, AnimatorParameterType::Trigger)) v->b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (Value* v = Writable(name, AnimatorParameterType::Trigger)) v->b = false;
}

bool Animator::GetBool(const std::string& name) const {
    const Value* v = Readable(name);
    return v != nullptr && v->b;
}

float Animator::GetFloat(const std::string& name) const {
    const Value* v = Readable(name);
    // Getters do not check the kind: reading an int parameter here gives its f field, not the int
    // converted.
    return v != nullptr ? v->f : 0.f;
}

int Animator::GetInteger(const std::string& name) const {
    const Value* v = Readable(name);
    return v != nullptr ? v->i : 0;
}

bool Animator::HasParameter(const std::string& name) const { return Find(name) != nullptr; }

int Animator::StateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Play(const std::string& state) {
    const int index = StateIndex(state);
    if (index < 0) {
        Log::Line("Animator on '", gameObject()->name(), "': state '", state, "' could not be found.");
        return;
    }
    // Playing the current state again restarts it, and triggers that are set stay set.
    state_ = index;
    stateTime_ = 0.f;
}

const std::string& Animator::currentStateName() const {
    return states_.empty() ? kNoState : states_[static_cast<std::size_t>(state_)].name;
}

float Animator::currentStateNormalizedTime() const {
    if (states_.empty()) return 0.f;
    const AnimatorState& state = states_[static_cast<std::size_t>(state_)];
    // 3 seconds into a looping state of length 2 gives 1.5. A state without length counts as
    // finished, so an exit time of up to 1 passes at once.
    return state.length > 0.f ? stateTime_ / state.length : 1.f;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) { Goal(goal).positionWeight = Mathf::Clamp01(weight); }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) { Goal(goal).rotationWeight = Mathf::Clamp01(weight); }
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) { Goal(goal).position = position; }
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) { Goal(goal).rotation = rotation; }
void Animator::SetLookAtWeight(float weight) { lookAtWeight_ = Mathf::Clamp01(weight); }

bool Animator::Holds(const AnimatorCondition& condition) const {
    const Value* v = Find(condition.parameter);
    // An unknown parameter fails every mode, IfNot and NotEqual included, and so blocks its
    // transition.
    if (v == nullptr) return false;
    // Lets Greater and Less serve ints as well: an int of 3 against a threshold of 2 compares 3.0
    // with 2.0.
    const float number = v->type == AnimatorParameterType::Float ? v->f : static_cast<float>(v->i);
    switch (condition.mode) {
    case AnimatorConditionMode::If: return v->b;
    case AnimatorConditionMode::IfNot: return !v->b;
    case AnimatorConditionMode::Greater: return number > condition.threshold;
    case AnimatorConditionMode::Less: return number < condition.threshold;
    // The threshold is a float, so it is rounded to the nearest whole number before the exact
    // comparison: 2.9999 matches 3.
    case AnimatorConditionMode::Equals: return v->i == static_cast<int>(std::lround(condition.threshold));
    case AnimatorConditionMode::NotEqual: return v->i != static_cast<int>(std::lround(condition.threshold));
    }
    return false;
}

// Transitions are tried in their listed order and the first that passes wins, so the order of the
// designer's list is its priority.
void Animator::TakeTransitions() {
    const std::string& current = currentStateName();
    for (const AnimatorTransition& transition : transitions_) {
        const bool fromAny = transition.from.empty();
        // An empty from means any state. Such a transition is skipped when it leads to the current
        // state, or a bool that stays true would restart that state every frame. One that names
        // its own state as from may still restart it.
        if (fromAny ? transition.to == current : transition.from != current) continue;
        // The time of a state that does not loop stops at its length, so with an exit time above 1
        // it is never left this way; a looping state gets there after that many loops.
        if (transition.hasExitTime && currentStateNormalizedTime() < transition.exitTime) continue;
        // A transition without conditions passes here, leaving only its exit time to hold it back.
        if (!std::all_of(transition.conditions.begin(), transition.conditions.end(),
                         [this](const AnimatorCondition& c) { return Holds(c); }))
            continue;
        const int target = StateIndex(transition.to);
        // A missing target is passed over before any trigger is used up, so a later transition can
        // still take it.
        if (target < 0) continue;
        // Taking the transition uses up the triggers it tested.
        for (const AnimatorCondition& condition : transition.conditions)
            if (auto* v = const_cast<Value*>(Find(condition.parameter)); v && v->type == AnimatorParameterType::Trigger)
                v->b = false;
        state_ = target;
        // Time beyond the exit point is dropped, and the new state starts at zero.
        stateTime_ = 0.f;
        return;
    }
}

void Animator::RunIKPass() {
    // The world's record of receivers answers for most frames of most scenes, which hold none
    // (a receiver on this active object would be in it).
    if (gameObject()->world().FindObjectOfType<AnimatorIKReceiver>() == nullptr) return;
    // Collected first: a receiver may add or remove components while it runs.
    std::vector<std::pair<Behaviour*, AnimatorIKReceiver*>> receivers;
    for (const auto& component : gameObject()->components())
        if (auto* behaviour = CastCache<Behaviour, Component>::Cast(component.get()))
            if (auto* receiver = CastCache<AnimatorIKReceiver, Behaviour>::Cast(behaviour))
                receivers.emplace_back(behaviour, receiver);
    // An earlier receiver may have destroyed or disabled a later one, so each is checked just
    // before its call.
    for (const auto& [behaviour, receiver] : receivers)
        if (behaviour->IsAlive() && behaviour->isActiveAndEnabled()) receiver->OnAnimatorIK(0);
}

void Animator::Advance(float deltaTime) {
    if (!isActiveAndEnabled()) return;
    if (!states_.empty()) {
        const AnimatorState& state = states_[static_cast<std::size_t>(state_)];
        // A delta of 0.02 at animator speed 2 and state speed 0.5 adds 0.02 seconds.
        stateTime_ += deltaTime * speed_ * state.speed;
        // A state that does not loop holds its last pose.
        if (!state.loop) stateTime_ = std::min(stateTime_, std::max(state.length, 0.f));
        // Tested after the time has moved, so an exit time reached in this frame acts in this
        // frame.
        TakeTransitions();
    }
    // Runs after the transitions, so receivers see the state just entered, and also for animators
    // without states.
    if (ikPass_) RunIKPass();
}

// Parameters, state and state time are not reset, so an animator that is switched off and on
// resumes where it was.
void Animator::OnEnable() {
    system_ = &AnimationSystem::Of(gameObject()->world());
    system_->Add(this);
}

void Animator::OnDisable() {
    if (system_ != nullptr) system_->Remove(this);
    // Cleared so that the destructor does not reach for the system again after a disable.
    system_ = nullptr;
}

void Animator::Reflect(Reflector<Animator>& r) {
    r.base<Behaviour>();
    r.field("parameters", &Animator::parameters_);
    r.field("states", &Animator::states_);
    r.field("transitions", &Animator::transitions_);
    r.field("speed", &Animator::speed_);
    r.field("ikPass", &Animator::ikPass_);
    r.method("SetTrigger", &Animator::SetTrigger);
    r.method("Play", &Animator::Play);
}

DEADEYE_REGISTER(Animator)

}  // namespace deadeye
