#include "platform/kits/spline/PathMoveAnimator.h"

#include "platform/kits/spline/PathMover.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void PathMoveAnimator::Start() {}

void PathMoveAnimator::Update() {}

void PathMoveAnimator::Reflect(Reflector<PathMoveAnimator>& r) {
    r.base<Behaviour>();
    r.field("mover", &PathMoveAnimator::mover);
    r.field("speedParameter", &PathMoveAnimator::speedParameter);
}

DEADEYE_REGISTER(PathMoveAnimator)

}  // namespace deadeye
