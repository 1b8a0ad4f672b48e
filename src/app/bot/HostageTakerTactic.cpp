// The bot's tactic against hostage takers.
#include "app/bot/HostageTakerTactic.h"

#include <algorithm>

#include "enemies/EnemyHealthManager.h"
#include "enemies/Mission2EnemyBehaviour.h"

namespace deadeye {

// A taker whose shots kill, with a captive still alive to shoot.
bool HostageTakerTactic::Urgent(const EnemyHealthManager& character) {
    const auto* taker = character.GetComponent<Mission2EnemyBehaviour>();
    if (!taker || !taker->canShoot || !taker->canDamage) return false;
    return std::any_of(taker->allEnemyTarget.begin(), taker->allEnemyTarget.end(), [](const Ref<Transform>& captive) {
        const auto* health = captive ? captive->GetComponent<EnemyHealthManager>() : nullptr;
        return health && !health->isDead();
    });
}

}  // namespace deadeye
