// The laser beam's line.
#include "enemies/LaserBeam.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
constexpr float kBeamReach = 5000;
}  // namespace

void LaserBeam::Start() {
    if (!lr) lr = Ref<LineRenderer>(GetComponent<LineRenderer>());
}

void LaserBeam::LateUpdate() {
    // Looked up through the reference each frame; with no renderer there is nothing to draw.
    LineRenderer* line = lr.get();
    if (line == nullptr) return;
    // A line with more than two points keeps its count, and only its first two points are
    // rewritten here.
    if (line->positionCount() < 2) line->set_positionCount(2);
    line->SetPosition(0, transform()->position());
    line->SetPosition(1, transform()->forward() * kBeamReach);
}

void LaserBeam::Reflect(Reflector<LaserBeam>& r) {
    r.base<Behaviour>();
    r.field("lr", &LaserBeam::lr);
}
DEADEYE_REGISTER(LaserBeam)

}  // namespace deadeye
