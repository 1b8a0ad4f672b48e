// The bot's tactic for a bomb-vest wearer.
#include "app/bot/VestTactic.h"

#include <vector>

#include "enemies/EnemyHealthManager.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "weapon/BarrelExplosionScript.h"

namespace deadeye {

namespace {

bool LivingOfKind(const EnemyHealthManager& character, CivilianType kind) {
    return character.civilianType == kind && !character.isDead() && character.gameObject()->activeInHierarchy();
}

// True when the blast of `vest` would reach a living civilian, as the blast itself finds them.
bool CivilianInBlast(const BarrelExplosionScript& vest) {
    for (Collider* collider : Physics::OverlapSphere(vest.transform()->position(), vest.radius)) {
        const auto* character = collider->GetComponentInParent<EnemyHealthManager>();
        if (character && LivingOfKind(*character, CivilianType::LOCAL)) return true;
    }
    return false;
}

}  // namespace

BarrelExplosionScript* VestTactic::VestOf(const EnemyHealthManager& character) {
    const std::vector<BarrelExplosionScript*> vests = character.GetComponentsInChildren<BarrelExplosionScript>();
    return vests.empty() ? nullptr : vests.front();
}

bool VestTactic::MayShoot(const EnemyHealthManager& character) { return VestOf(character) == nullptr; }

Collider* VestTactic::PreferredPart(const Vector3& eye, const Vector3& forward) {
    (void)eye;
    (void)forward;
    BarrelExplosionScript* vest = nullptr;
    for (EnemyHealthManager* character : FindObjectsOfType<EnemyHealthManager>()) {
        if (!LivingOfKind(*character, CivilianType::ENEMEY)) continue;
        BarrelExplosionScript* own = VestOf(*character);
        if (!own) return nullptr;  // another enemy still stands: the vest must wait
        vest = own;
    }
    if (!vest || CivilianInBlast(*vest)) return nullptr;
    return vest->GetComponent<Collider>();
}

}  // namespace deadeye
