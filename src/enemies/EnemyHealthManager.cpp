#include "enemies/EnemyHealthManager.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void EnemyHealthManager::Start() { Init(); }

void EnemyHealthManager::Init() {}

void EnemyHealthManager::ApplyDamage(int, bool) {}

void EnemyHealthManager::Death(bool) {}

void EnemyHealthManager::PassDamage() {}

void EnemyHealthManager::Reflect(Reflector<EnemyHealthManager>& r) {
    r.base<Behaviour>();
    r.field("civilianType", &EnemyHealthManager::civilianType);
    r.field("health", &EnemyHealthManager::health);
    r.field("m_Health", &EnemyHealthManager::m_Health);
    r.field("ondeath", &EnemyHealthManager::ondeath);
    r.field("destroyOnKill", &EnemyHealthManager::destroyOnKill);
    r.field("amITarget", &EnemyHealthManager::amITarget);
    r.method("PassDamage", &EnemyHealthManager::PassDamage);
    r.method("Death", &EnemyHealthManager::Death);
}

DEADEYE_REGISTER(EnemyHealthManager)

}  // namespace deadeye
