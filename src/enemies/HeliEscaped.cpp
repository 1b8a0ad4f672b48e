// The fleeing helicopter's escape.
#include "enemies/HeliEscaped.h"

#include "enemies/EnemyHealthManager.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/reflect/Reflector.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye {

namespace {
constexpr float kFlightAway = 3.f;      // seconds of game time from leaving to being away
constexpr float kEscapeDamage = 500.f;  // kills the player at once
}  // namespace

void HeliEscaped::Reflect(Reflector<HeliEscaped>& r) {
    r.base<Behaviour>();
    r.field("Time", &HeliEscaped::Time);
}
DEADEYE_REGISTER(HeliEscaped)

void HeliEscaped::Start() { StartRoutine(Escape()); }

bool HeliEscaped::ShotDown() const {
    const auto* health = GetComponentInParent<EnemyHealthManager>();
    return health != nullptr && health->isDead();
}

// Ends with the object (destroyed or switched off); a helicopter shot down on the way, still
// falling or burning, does not count as away.
Routine HeliEscaped::Escape() {
    co_await WaitForSeconds{static_cast<float>(Time)};
    if (ShotDown()) co_return;
    if (auto* mover = GetComponent<PathMover>()) mover->set_enabled(true);
    co_await WaitForSeconds{kFlightAway};
    if (ShotDown()) co_return;
    if (PlayerHealthManager* player = PlayerHealthManager::Current()) player->TakeDamage(kEscapeDamage);
}

}  // namespace deadeye
