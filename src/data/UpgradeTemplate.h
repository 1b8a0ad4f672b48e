// One purchasable level of a rifle part.
#pragma once

namespace deadeye {

template <class T> class Reflector;

struct UpgradeTemplate {
    int price = 0;    // coins
    int modelId = 0;  // not read
    static void Reflect(Reflector<UpgradeTemplate>& r);
};

}  // namespace deadeye
