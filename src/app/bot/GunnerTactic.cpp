// The bot's tactic against laser and rocket gunners.
#include "app/bot/GunnerTactic.h"

#include "enemies/EnemyHealthManager.h"
#include "enemies/LaserGunEnemy.h"
#include "enemies/RocketEnemy.h"

namespace deadeye {

namespace {
// Judges a gunner's urgency by whether his beam or rocket object is set and active in the scene.
bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
}  // namespace

bool GunnerTactic::Urgent(const EnemyHealthManager& character) {
    if (const auto* laser = character.GetComponent<LaserGunEnemy>()) return Shown(laser->Laser);
    // The test is the reverse of the laser's: an active Rocket ends the urgency.
    if (const auto* rocket = character.GetComponent<RocketEnemy>()) return !Shown(rocket->Rocket);
    return false;
}

}  // namespace deadeye
