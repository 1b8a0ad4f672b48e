// The walk to the helicopter and its flights between firing positions.
#include "enemies/HeliMovement.h"

#include "platform/core/Transform.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "weapon/EnemyBatch.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"

namespace deadeye {

namespace {
constexpr float kBoardingDelay = 0.1f;  // seconds of game time before the walk starts
constexpr float kTakeOffDelay = 2.f;    // seconds of game time between a batch coming on and the flight
}  // namespace

void HeliMovement::Reflect(Reflector<HeliMovement>& r) {
    r.base<Behaviour>();
    r.field("PlayerPath", &HeliMovement::PlayerPath).field("paths", &HeliMovement::paths);
    r.field("Player", &HeliMovement::Player).field("Heli", &HeliMovement::Heli).field("Gun", &HeliMovement::Gun);
    r.field("EnemyKilled", &HeliMovement::EnemyKilled).field("index", &HeliMovement::index);
    r.field("Enemies", &HeliMovement::Enemies);
    r.method("OnPathCompleted", &HeliMovement::OnPathCompleted);
    r.method("OnHeliPathCompleted", &HeliMovement::OnHeliPathCompleted);
}
DEADEYE_REGISTER(HeliMovement)

void HeliMovement::Start() {
    index = 0;
    StartRoutine(Walk());
    if (Player) {
        Player->pathCompleted.RemoveAllListeners();
        Player->pathCompleted.AddListener(this, &HeliMovement::OnPathCompleted);
    }
    if (Heli) {
        Heli->pathCompleted.RemoveAllListeners();
        Heli->pathCompleted.AddListener(this, &HeliMovement::OnHeliPathCompleted);
    }
}

// A threshold entry, or -1 (never reached) past the list's end.
int HeliMovement::Threshold(int entry) const {
    return entry >= 0 && entry < static_cast<int>(EnemyKilled.size()) ? EnemyKilled[static_cast<std::size_t>(entry)] : -1;
}

Routine HeliMovement::Walk() {
    SwitchOnBatch(Enemies, Threshold(0));
    if (Player) Player->pathContainer = PlayerPath;
    co_await WaitForSeconds{kBoardingDelay};
    if (Player) {
        Player->set_enabled(true);
        Player->StartMove();
    }
    if (Gun) Gun->ShowWalk(true);
}

void HeliMovement::Update() {
    if (index < 0 || index >= static_cast<int>(paths.size())) return;
    if (KillsSoFar() == Threshold(index)) StartRoutine(Fly());
}

// Raising the index at once makes the threshold check in Update fire once per batch.
Routine HeliMovement::Fly() {
    const int leg = index++;
    if (leg >= static_cast<int>(paths.size())) co_return;
    SwitchOnBatch(Enemies, Threshold(index));
    if (Heli) Heli->pathContainer = paths[static_cast<std::size_t>(leg)];
    co_await WaitForSeconds{kTakeOffDelay};
    if (Heli) {
        // Without its path the helicopter cannot leave and the ride ends here: say so.
        if (!Heli->pathContainer)
            Log::Line("HeliMovement on \"", gameObject()->name(), "\": flight leg ", leg,
                      " has no path; the helicopter stays where it is");
        Heli->set_enabled(true);
        Heli->StartMove();
    }
}

// The movers live on the player rig and the helicopter and may outlast this component.
void HeliMovement::OnDestroy() {
    if (Player) Player->pathCompleted.RemoveListener(this, &HeliMovement::OnPathCompleted);
    if (Heli) Heli->pathCompleted.RemoveListener(this, &HeliMovement::OnHeliPathCompleted);
}

void HeliMovement::OnPathCompleted() {
    if (Gun) Gun->ShowWalk(false);
    if (!Player) return;
    Player->set_enabled(false);
    // Aboard, the player rides along; a helicopter not there leaves him where he stands.
    if (Heli && Heli->gameObject()->activeInHierarchy()) Player->transform()->SetParent(Heli->transform(), true);
}

void HeliMovement::OnHeliPathCompleted() {
    if (Heli) Heli->set_enabled(false);
    // The arrival alerts the new batch's soldiers as a shot would.
    if (class Gun* rifle = Gun ? Gun->RifleInHand() : nullptr) rifle->OnBulletFired.Invoke();
}

}  // namespace deadeye
