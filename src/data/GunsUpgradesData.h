// The upgrade price tables of one rifle: entry k of a part is its level k.
#pragma once

#include <string>
#include <vector>

#include "data/UpgradeTemplate.h"
#include "platform/content/DataAsset.h"

namespace deadeye {

class GunsUpgradesData : public DataAsset {
public:
    std::vector<UpgradeTemplate> ammo;
    std::vector<UpgradeTemplate> magzine;
    std::vector<UpgradeTemplate> muzzle;
    std::vector<UpgradeTemplate> scope;

    // The table a save key names ("ammoUpdate", "magzineUpdate", "muzzleUpdate", "scopeUpdate");
    // null for any other key.
    const std::vector<UpgradeTemplate>* TableFor(const std::string& saveKey) const;

    static void Reflect(Reflector<GunsUpgradesData>& r);
};

}  // namespace deadeye
