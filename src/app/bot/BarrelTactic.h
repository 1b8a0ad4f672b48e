// The barrel mission's tactic: soldiers standing by a watched barrel are blown up with it, never
// picked off one by one (that loses the mission), and a barrel is shot only while its blast
// reaches an enemy and spares every civilian and helper.
#pragma once

#include "app/bot/BotTactic.h"

namespace deadeye {

class BarrelExplosionScript;

class BarrelTactic : public BotTactic {
public:
    Collider* PreferredPart(const Vector3& eye, const Vector3& forward) override;
    bool MayShoot(const EnemyHealthManager& character) override;
};

}  // namespace deadeye
