// Path-driven walk animation: the animator's speed parameter follows the mover.
#include "platform/kits/spline/PathMoveAnimator.h"

#include "platform/animation/Animator.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Fills unset references from its own object once, then on each Update copies the mover's state
// into the animator. Without a mover or an animator, Update does nothing.
void PathMoveAnimator::Start() {
    if (!mover) mover = GetComponent<PathMover>();
    if (!animator) animator = GetComponent<Animator>();
}

void PathMoveAnimator::Update() {
    if (!mover || !animator) return;
    // A paused or disabled mover counts as standing, even partway along its path. The value is the
    // configured speed, not a measured one.
    const bool walking = mover->isActiveAndEnabled() && mover->isMoving() && !mover->isPaused();
    animator->SetFloat(speedParameter, walking ? mover->speed : 0.f);
}

void PathMoveAnimator::Reflect(Reflector<PathMoveAnimator>& r) {
    r.base<Behaviour>();
    r.field("mover", &PathMoveAnimator::mover);
    r.field("animator", &PathMoveAnimator::animator);
    r.field("speedParameter", &PathMoveAnimator::speedParameter);
}

DEADEYE_REGISTER(PathMoveAnimator)

}  // namespace deadeye
