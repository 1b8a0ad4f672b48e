// The random-enemy mission.
#include "enemies/RandomEnemyMission.h"

#include "enemies/EnemyTag.h"
#include "platform/content/Instantiate.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/math/Random.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Keeps a mission supplied with enemies cloned from the first template of each list. Start fills
// the four opening slots with runners and schedules two more, at 3 and 5 seconds, whose slots are
// drawn at random. Firing enemies come only through GenerateFiringEnemy, which starts a routine
// that waits before it spawns. Both kinds go through Spawn, and the slot number ties together the
// tag, the path and the spawn point, so the path and position lists must be laid out in the same
// order.
void RandomEnemyMission::Reflect(Reflector<RandomEnemyMission>& r) {
    r.base<Behaviour>();
    r.field("EnemiesFiring", &RandomEnemyMission::EnemiesFiring).field("EnemiesRunning", &RandomEnemyMission::EnemiesRunning);
    r.field("WayPointsOfRunningEnemies", &RandomEnemyMission::WayPointsOfRunningEnemies);
    r.field("WayPointsOfFiringEnemies", &RandomEnemyMission::WayPointsOfFiringEnemies);
    r.field("RunningPosition", &RandomEnemyMission::RunningPosition).field("firingpos", &RandomEnemyMission::firingpos);
}
DEADEYE_REGISTER(RandomEnemyMission)

namespace {

constexpr int kRunningSlotsAtStart = 4;
constexpr float kFiringEnemyDelay = 2;  // seconds of game time

// An index outside the list gives null, so a list shorter than the slots in use costs a character
// its path or spawn point, not the spawn itself.
GameObject* At(const std::vector<Ref<GameObject>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

// A new character from the slot's template, tagged with its slot, on the slot's path and
// standing at the slot's spawn point.
GameObject* Spawn(GameObject* prototype, int slot, GameObject* path, GameObject* spawnPoint) {
    if (!prototype) return nullptr;
    GameObject* character = Instantiate(prototype);
    if (auto* tag = character->GetComponent<EnemyTag>()) tag->tag = slot;
    // Without a path container for the slot, the mover keeps whatever path the template gave it.
    if (auto* mover = character->GetComponent<PathMover>())
        if (auto* container = path ? path->GetComponent<PathContainer>() : nullptr) mover->SetPathContainer(container);
    if (spawnPoint) character->transform()->set_position(spawnPoint->transform()->position());
    return character;
}

}  // namespace

void RandomEnemyMission::Start() {
    for (int slot = 0; slot < kRunningSlotsAtStart; ++slot) GenerateRunningEnemy(slot, false);
    Invoke("GenerateRunningEnemies", 3, [this] { GenerateRunningEnemies(); });
    Invoke("GenerateRunningEnemies", 5, [this] { GenerateRunningEnemies(); });
}

// The 3 has no effect: with newSpawn true, the slot is drawn afresh.
void RandomEnemyMission::GenerateRunningEnemies() { GenerateRunningEnemy(3, true); }

void RandomEnemyMission::GenerateRunningEnemy(int tag, bool newSpawn) {
    // The upper bound is exclusive, so four running positions give slots 0 to 3.
    if (newSpawn) tag = Random::Range(0, static_cast<int>(RunningPosition.size()));
    GameObject* character = Spawn(At(EnemiesRunning, 0), tag, At(WayPointsOfRunningEnemies, tag), At(RunningPosition, tag));
    if (!character) return;
    // 3.1 to 3.9 world units per second.
    if (auto* mover = character->GetComponent<PathMover>()) mover->ChangeSpeed(3.f + 0.1f * Random::Range(1, 10));
}

void RandomEnemyMission::GenerateFiringEnemy(int tag) { StartRoutine(SpawnFiringEnemy(tag)); }

Routine RandomEnemyMission::SpawnFiringEnemy(int tag) {
    // The lists are read after the wait, so the template, path and spawn point are those in place
    // at spawn time.
    co_await WaitForSeconds{kFiringEnemyDelay};
    Spawn(At(EnemiesFiring, 0), tag, At(WayPointsOfFiringEnemies, tag), At(firingpos, tag));
}

}  // namespace deadeye
