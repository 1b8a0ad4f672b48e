// The player's legs between firing positions.
#include "weapon/PlayerMovement.h"

#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/reflect/Reflector.h"
#include "weapon/EnemyBatch.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/SetShown.h"

namespace deadeye {

namespace {

constexpr float kSetOutDelay = 2.f;  // seconds of game time between a batch coming on and the walk

template <class T>
T* At(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

}  // namespace

void PlayerMovement::Reflect(Reflector<PlayerMovement>& r) {
    r.base<Behaviour>();
    r.field("paths", &PlayerMovement::paths).field("Player", &PlayerMovement::Player).field("Gun", &PlayerMovement::Gun);
    r.field("EnemyKilled", &PlayerMovement::EnemyKilled).field("index", &PlayerMovement::index);
    r.field("Enemies", &PlayerMovement::Enemies).field("Arrows", &PlayerMovement::Arrows);
    r.method("OnPathCompleted", &PlayerMovement::OnPathCompleted);
}
DEADEYE_REGISTER(PlayerMovement)

void PlayerMovement::Start() {
    index = -1;
    StartRoutine(Leg());
    if (Player) {
        Player->pathCompleted.RemoveAllListeners();
        Player->pathCompleted.AddListener(this, &PlayerMovement::OnPathCompleted);
    }
}

// Raising the index at once makes the threshold check in Update fire once per batch.
Routine PlayerMovement::Leg() {
    const int leg = ++index;
    if (leg >= static_cast<int>(paths.size())) co_return;
    const int batchEnd = leg < static_cast<int>(EnemyKilled.size()) ? EnemyKilled[static_cast<std::size_t>(leg)] : 0;
    SwitchOnBatch(Enemies, batchEnd);
    if (Player) Player->pathContainer = paths[static_cast<std::size_t>(leg)];
    SetShown(At(Arrows, leg), true);
    co_await WaitForSeconds{kSetOutDelay};
    if (Player) {
        Player->set_enabled(true);
        Player->StartMove();
    }
    SetWalking(true);
}

void PlayerMovement::Update() {
    if (index < 0 || index >= static_cast<int>(paths.size()) || index >= static_cast<int>(EnemyKilled.size())) return;
    if (KillsSoFar() == EnemyKilled[static_cast<std::size_t>(index)]) StartRoutine(Leg());
}

// The mover lives on the player rig and may outlast this component.
void PlayerMovement::OnDestroy() {
    if (Player) Player->pathCompleted.RemoveListener(this, &PlayerMovement::OnPathCompleted);
}

void PlayerMovement::OnPathCompleted() {
    SetWalking(false);
    if (Player) Player->set_enabled(false);
    // The arrival alerts the batch's soldiers as a shot would.
    if (class Gun* rifle = Gun ? Gun->RifleInHand() : nullptr) rifle->OnBulletFired.Invoke();
}

void PlayerMovement::SetWalking(bool walking) const {
    if (Gun) Gun->ShowWalk(walking);
}

}  // namespace deadeye
