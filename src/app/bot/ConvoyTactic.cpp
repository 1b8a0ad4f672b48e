// Shoot the explosive that ends the convoy, at the moment it spares the jeep.
#include "app/bot/ConvoyTactic.h"

#include "app/bot/BlastLook.h"
#include "enemies/EnemyHealthManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "weapon/BarrelExplosionScript.h"

namespace deadeye {

Collider* ConvoyTactic::PreferredPart(const Vector3&, const Vector3&) {
    for (BarrelExplosionScript* explosive : FindObjectsOfType<BarrelExplosionScript>()) {
        if (explosive->hasExploded()) continue;
        const BlastReach& reach = blasts_.Of(*explosive);
        if (reach.part() && reach.ReachesTag(BarrelExplosionScript::kTruckTag) &&
            !reach.ReachesTag(BarrelExplosionScript::kJeepTag) && reach.LivingCharacters(CivilianType::LOCAL) == 0)
            return reach.part();
    }
    return nullptr;
}

// Only a blast stops the truck: rifle rounds on it are wasted.
bool ConvoyTactic::MayShoot(const EnemyHealthManager& character) {
    return !character.CompareTag(BarrelExplosionScript::kTruckTag);
}

}  // namespace deadeye
