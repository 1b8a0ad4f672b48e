// Blow the barrels up with their soldiers rather than shooting the soldiers.
#include "app/bot/BarrelTactic.h"

#include <limits>
#include <vector>

#include "app/bot/BlastLook.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "weapon/BarrelExplosionScript.h"
#include "weapon/BarrelManger.h"

namespace deadeye {

// Barrels that still stand and whose enemies a manager watches.
const std::vector<const BlastReach*>& BarrelTactic::Watched() {
    if (watched_) return *watched_;
    watched_.emplace();
    for (BarrelManger* manager : FindObjectsOfType<BarrelManger>())
        if (BarrelExplosionScript* barrel = manager->Barrel.get();
            barrel && !barrel->hasExploded() && barrel->gameObject()->activeInHierarchy())
            watched_->push_back(&blasts_.Of(*barrel));
    return *watched_;
}

// The barrel nearest the crosshair among those worth blowing up now.
Collider* BarrelTactic::PreferredPart(const Vector3& eye, const Vector3& forward) {
    Collider* best = nullptr;
    float bestAngle = std::numeric_limits<float>::max();
    for (const BlastReach* reach : Watched()) {
        if (!reach->part() || reach->LivingCharacters(CivilianType::ENEMEY) == 0 || reach->TakesFriends()) continue;
        const float angle = Vec3::Angle(forward, reach->part()->bounds().center - eye);
        if (angle < bestAngle) {
            bestAngle = angle;
            best = reach->part();
        }
    }
    return best;
}

bool BarrelTactic::MayShoot(const EnemyHealthManager& character) {
    for (const BlastReach* reach : Watched())
        if (reach->Reaches(character)) return false;
    return true;
}

}  // namespace deadeye
