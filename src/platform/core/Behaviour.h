// A component with an enabled flag, lifecycle hooks and routines/delayed calls it owns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/WakeTimes.h"

namespace deadeye {

// Which lifecycle hooks a class overrides; the frame loop calls only those.
enum Hook : std::uint32_t {
    kHookAwake = 1u << 0,
    kHookOnEnable = 1u << 1,
    kHookStart = 1u << 2,
    kHookFixedUpdate = 1u << 3,
    kHookUpdate = 1u << 4,
    kHookLateUpdate = 1u << 5,
    kHookOnDisable = 1u << 6,
    kHookOnDestroy = 1u << 7,
    kHookOnCollisionEnter = 1u << 8,
    kHookOnCollisionStay = 1u << 9,
    kHookOnCollisionExit = 1u << 10,
    kHookOnTriggerEnter = 1u << 11,
    kHookOnTriggerStay = 1u << 12,
    kHookOnTriggerExit = 1u << 13,
};

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle hooks. They are public so the frame loop can tell, from the member's type,
    // which ones a class overrides.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contact hooks, called in the fixed step after the simulation on the behaviours of a
    // collider's object and of its body's object: when it starts touching another collider,
    // each step it still does, and once they part (or the other is disabled or destroyed).
    // The trigger hooks are told the other collider, null when that was destroyed.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    // True when this frame's FixedUpdate, Update and LateUpdate would change nothing (no
    // input to read, nothing moving, no work pending), so that an idle frame may pass it by.
    // The frame hooks of a behaviour that cannot tell always count as work.
    virtual bool AtRest() const { return false; }
    // For a behaviour at rest only until some clock reaches a time of its own (a deadline its
    // Update compares with): that time, so that no frame reaching it passes idle.
    virtual void AddWakeTimes(WakeTimes& /*wake*/) const {}

    // Starts a routine; its first step runs before this returns. The returned handle can be
    // awaited by other routines and passed to StopRoutine.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Delayed calls by name, in seconds of game time; a repeating call fires every `repeat`
    // seconds after the first. A later Invoke with the same name adds another call.
    void Invoke(const std::string& name, float delay, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float delay, float repeat, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    std::uint32_t hooks() const { return hooks_; }
    bool started() const { return started_; }

private:
    friend class World;
    friend class GameObject;
    // OnEnable and OnDisable come in pairs: each runs only when the other ran last.
    void EnterEnabled();
    void LeaveEnabled();

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableRan_ = false;
    // Kept narrow so that the flags share one word with the bools above and the behaviour
    // stays as small as the update pass wants it.
    std::uint16_t hooks_ = 0;
    // Its entry in the world's record of where it sits in the update lists.
    std::uint32_t listedIndex_ = 0;
};

// The hooks class T overrides, found by comparing each hook's member type with the base's.
template <class T>
constexpr std::uint32_t HooksOf() {
    std::uint32_t mask = 0;
    using Base = void (Behaviour::*)();
    if constexpr (!std::is_same_v<decltype(&T::Awake), Base>) mask |= kHookAwake;
    if constexpr (!std::is_same_v<decltype(&T::OnEnable), Base>) mask |= kHookOnEnable;
    if constexpr (!std::is_same_v<decltype(&T::Start), Base>) mask |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Base>) mask |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), Base>) mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Base>) mask |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnDisable), Base>) mask |= kHookOnDisable;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), Base>) mask |= kHookOnDestroy;
    using CollisionBase = void (Behaviour::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionBase>) mask |= kHookOnCollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), CollisionBase>) mask |= kHookOnCollisionStay;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), CollisionBase>) mask |= kHookOnCollisionExit;
    using TriggerBase = void (Behaviour::*)(Collider*);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerBase>) mask |= kHookOnTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerBase>) mask |= kHookOnTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerBase>) mask |= kHookOnTriggerExit;
    return mask;
}

}  // namespace deadeye
