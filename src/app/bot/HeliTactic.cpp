// The helicopter mission's tactic.
#include "app/bot/HeliTactic.h"

#include "enemies/EnemyHealthManager.h"
#include "enemies/HeliEscaped.h"
#include "enemies/HeliMovement.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"

namespace deadeye {

namespace {

constexpr float kArrivalDistance = 0.5f;  // world units from the end of a leg

bool Moving(const Ref<PathMover>& mover) { return mover && mover->isActiveAndEnabled() && mover->isMoving(); }

// From the moment a leg is due (its batch awake, the take-off a moment away) until the
// helicopter stands at the leg's end. Shots in that time would land from the old position
// and could call the next leg before this one has flown.
bool LegUnderway(const HeliMovement& ride) {
    const int leg = ride.index - 1;
    if (leg < 0 || leg >= static_cast<int>(ride.paths.size()) || !ride.Heli) return false;
    const PathContainer* path = ride.paths[static_cast<std::size_t>(leg)].get();
    if (path == nullptr || !ride.Heli->gameObject()->activeInHierarchy()) return false;
    const Vector3 end = path->SampleAtDistance(path->length()).position;
    return Vec3::Distance(ride.Heli->transform()->position(), end) > kArrivalDistance;
}

}  // namespace

bool HeliTactic::Urgent(const EnemyHealthManager& character) {
    return character.GetComponentInParent<HeliEscaped>() != nullptr;
}

bool HeliTactic::Hold() {
    const HeliMovement* ride = FindObjectOfType<HeliMovement>();
    return ride != nullptr && (Moving(ride->Player) || Moving(ride->Heli) || LegUnderway(*ride));
}

}  // namespace deadeye
