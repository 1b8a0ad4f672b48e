// One rifle as the menus show it: name, statistic bars, price and upgrade tables.
#pragma once

#include <string>

#include "data/GunsUpgradesData.h"
#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"

namespace deadeye {

class GunsData : public DataAsset {
public:
    std::string GunName = "Gun";
    // Statistics from 0 to 100, drawn as bars filled to value / 100.
    float damage = 0, maxZoom = 0, stability = 0, magzineSize = 0, reload = 0, range = 0;
    int cashPrise = 0;  // price in coins in the store
    Ref<GunsUpgradesData> upgradedata;

    static void Reflect(Reflector<GunsData>& r);
};

}  // namespace deadeye
