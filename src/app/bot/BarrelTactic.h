// The barrel mission's tactic: soldiers standing by a watched barrel are blown up with it, never
// picked off one by one (that loses the mission), and a barrel is shot only while its blast
// reaches an enemy and spares every civilian and helper.
#pragma once

#include <optional>
#include <vector>

#include "app/bot/BlastReach.h"
#include "app/bot/BotTactic.h"

namespace deadeye {

class BlastLook;

class BarrelTactic : public BotTactic {
public:
    explicit BarrelTactic(BlastLook& blasts) : blasts_(blasts) {}
    void NewLook() override { watched_.reset(); }
    Collider* PreferredPart(const Vector3& eye, const Vector3& forward) override;
    bool MayShoot(const EnemyHealthManager& character) override;

private:
    // The standing, watched barrels and what each blast would reach, worked out once a look:
    // the bot asks about every character it considers.
    const std::vector<const BlastReach*>& Watched();
    BlastLook& blasts_;
    std::optional<std::vector<const BlastReach*>> watched_;
};

}  // namespace deadeye
