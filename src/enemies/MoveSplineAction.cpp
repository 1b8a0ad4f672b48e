// The path-walking action.
#include "enemies/MoveSplineAction.h"

#include "enemies/StateController.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void MoveSplineAction::Reflect(Reflector<MoveSplineAction>& r) { r.base<PlugableAction>(); }
DEADEYE_REGISTER(MoveSplineAction)

void MoveSplineAction::DoAction(StateController& controller) {
    PathMover* mover = controller.move.get();
    // Without a mover no listener is added, so this action never reports its completion to the
    // controller.
    if (mover == nullptr) return;
    mover->moveToPath = true;
    // An empty path list hands the mover a null path.
    mover->SetPathContainer(controller.wayPointsReference.empty() ? nullptr : controller.wayPointsReference.front().get());
    // The controller itself is the listener, so the action keeps no state per character.
    mover->pathCompleted.AddListener(&controller, &StateController::OnActionComplete);
}

}  // namespace deadeye
