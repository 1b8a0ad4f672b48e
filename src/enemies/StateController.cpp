// The action sequencer.
#include "enemies/StateController.h"

#include "enemies/PlugableAction.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Steps a character through its action list. Update repeats the current action only if it has
// canCallInUpdate set, while OnActionComplete advances currentTask and runs the next action once
// straight away. Actions receive this controller, and so can reach its target, way points and
// mover.
void StateController::Reflect(Reflector<StateController>& r) {
    r.base<Behaviour>();
    r.field("action", &StateController::action).field("targetToShoot", &StateController::targetToShoot);
    r.field("wayPointsReference", &StateController::wayPointsReference);
    r.field("currentTask", &StateController::currentTask).field("move", &StateController::move);
    r.method("DoAction", static_cast<void (StateController::*)()>(&StateController::DoAction));
    r.method("OnActionComplete", &StateController::OnActionComplete);
    r.method("SetAttackTargetReference", &StateController::SetAttackTargetReference);
}
DEADEYE_REGISTER(StateController)

void StateController::Start() {
    // OnActionComplete measures the end of the list by this count, so actions added later are not
    // reached.
    totalLengthOfTheActions = static_cast<int>(action.size());
    if (!move) move = GetComponent<PathMover>();
}

void StateController::Update() { DoAction(); }

// The mover may sit on another object and outlast the controller.
void StateController::OnDestroy() {
    if (move) move->pathCompleted.RemoveListener(this, &StateController::OnActionComplete);
}

PlugableAction* StateController::Current() const {
    // currentTask is a designer field, so it is checked against the list's present size, not the
    // count taken at Start.
    return currentTask >= 0 && currentTask < static_cast<int>(action.size()) ? action[static_cast<std::size_t>(currentTask)].get()
                                                                             : nullptr;
}

void StateController::DoAction() {
    if (PlugableAction* current = Current(); current && current->canCallInUpdate) current->DoAction(*this);
}

void StateController::OnActionComplete() {
    // With three actions, a completion at index 2 stops here and leaves currentTask at 2; an empty
    // list stops at once, since 0 >= -1.
    if (currentTask >= totalLengthOfTheActions - 1) {
        Log::Line("All Task Complete");
        return;
    }
    // The index moves first, so an action that completes inside its own DoAction advances from
    // itself, not from its predecessor.
    ++currentTask;
    if (PlugableAction* next = Current()) next->DoAction(*this);
}

void StateController::SetAttackTargetReference(GameObject* target) { targetToShoot = Ref<GameObject>(target); }

}  // namespace deadeye
