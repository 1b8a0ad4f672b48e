// The bot's tactic for a bomb-vest wearer.
#include "app/bot/VestTactic.h"

#include <vector>

#include "app/bot/BlastLook.h"
#include "enemies/EnemyHealthManager.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "weapon/BarrelExplosionScript.h"

namespace deadeye {

namespace {

bool LivingOfKind(const EnemyHealthManager& character, CivilianType kind) {
    return character.civilianType == kind && !character.isDead() && character.gameObject()->activeInHierarchy();
}

}  // namespace

bool VestTactic::HarmsFriends(const BarrelExplosionScript& vest) {
    const BlastReach& reach = blasts_.Of(vest);
    return reach.TakesFriends() || reach.ReachesTag(BarrelExplosionScript::kJeepTag);
}

// Looked up among the scene's explosives (a record the world keeps) rather than by walking
// every character's bones each frame: most missions have no vest at all.
BarrelExplosionScript* VestTactic::VestOf(const EnemyHealthManager& character) {
    for (BarrelExplosionScript* explosive : FindObjectsOfType<BarrelExplosionScript>())
        if (explosive->transform()->IsChildOf(character.transform())) return explosive;
    return nullptr;
}

bool VestTactic::MayShoot(const EnemyHealthManager& character) { return VestOf(character) == nullptr; }

Collider* VestTactic::PreferredPart(const Vector3&, const Vector3&) {
    BarrelExplosionScript* vest = nullptr;
    for (EnemyHealthManager* character : FindObjectsOfType<EnemyHealthManager>()) {
        if (!LivingOfKind(*character, CivilianType::ENEMEY)) continue;
        BarrelExplosionScript* own = VestOf(*character);
        if (!own) return nullptr;  // another enemy still stands: the vest must wait
        vest = own;
    }
    if (!vest || HarmsFriends(*vest)) return nullptr;
    return vest->GetComponent<Collider>();
}

}  // namespace deadeye
