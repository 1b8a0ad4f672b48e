// Enabling, routines and delayed calls of a behaviour.
#include "platform/core/Behaviour.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace deadeye {

// Turns changes of the enabled flag into paired OnEnable and OnDisable calls, and passes routines
// and delayed calls to the world with this behaviour as their owner. GameObject's activation code
// goes through the same EnterEnabled and LeaveEnabled, so onEnableRan_ keeps the pairing whichever
// side acts. The routine and delayed calls need an attached object.
bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

void Behaviour::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before its Awake, the activation that wakes it also runs its OnEnable.
    if (!awoken_ || !gameObject()->activeInHierarchy()) return;
    if (enabled) EnterEnabled();
    else LeaveEnabled();
}

void Behaviour::EnterEnabled() {
    if (onEnableRan_) return;
    // Raised before the hook, so an OnEnable that disables this behaviour still gets its
    // OnDisable.
    onEnableRan_ = true;
    if (hooks_ & kHookOnEnable) OnEnable();
    gameObject()->world().QueueStart(this);
}

void Behaviour::LeaveEnabled() {
    if (!onEnableRan_) return;
    onEnableRan_ = false;
    if (hooks_ & kHookOnDisable) OnDisable();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject()->activeInHierarchy()) {
        // A routine cannot run on an inactive object; it would be stopped at once anyway.
        Log::Line("Coroutine couldn't be started because the game object '", gameObject()->name(), "' is inactive!");
        return {};
    }
    return gameObject()->world().routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& routine) {
    // An empty handle, or a routine that another behaviour owns, is ignored.
    if (routine && routine.fate()->owner == this) gameObject()->world().routines().Stop(routine.fate());
}

void Behaviour::StopAllRoutines() { gameObject()->world().routines().StopOwnedBy(this); }

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> call) {
    // The repeat of 0 is what sets a single call apart from a repeating one.
    gameObject()->world().invokes().Add(this, liveness(), name, delay, 0, std::move(call));
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float repeat, std::function<void()> call) {
    gameObject()->world().invokes().Add(this, liveness(), name, delay, repeat, std::move(call));
}

void Behaviour::CancelInvoke(const std::string& name) { gameObject()->world().invokes().Cancel(this, name); }
void Behaviour::CancelInvoke() { gameObject()->world().invokes().CancelAll(this); }
bool Behaviour::IsInvoking(const std::string& name) const { return gameObject()->world().invokes().IsInvoking(this, name); }

}  // namespace deadeye
