// The helicopter mission's tactic.
#include "app/bot/HeliTactic.h"

#include "enemies/EnemyHealthManager.h"
#include "enemies/HeliEscaped.h"
#include "enemies/HeliMovement.h"
#include "platform/core/World.h"
#include "platform/kits/spline/PathMover.h"

namespace deadeye {

namespace {
bool Moving(const Ref<PathMover>& mover) { return mover && mover->isActiveAndEnabled() && mover->isMoving(); }
}  // namespace

bool HeliTactic::Urgent(const EnemyHealthManager& character) {
    return character.GetComponentInParent<HeliEscaped>() != nullptr;
}

bool HeliTactic::Hold() {
    const HeliMovement* ride = FindObjectOfType<HeliMovement>();
    return ride != nullptr && (Moving(ride->Player) || Moving(ride->Heli));
}

}  // namespace deadeye
