// The currency display: labels that show the cash and coins balances of the preference store.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace deadeye {

class CashCoinCalculation : public Behaviour {
public:
    static inline Ref<CashCoinCalculation> ins;  // the last created display

    std::vector<Ref<Text>> cash;
    std::vector<Ref<Text>> coins;

    void Awake() override;
    void OnEnable() override;
    // Writes "cash" and then "coins" (default 0) in decimal into every label.
    void UpdateCashandCoins();

    static void Reflect(Reflector<CashCoinCalculation>& r);
};

}  // namespace deadeye
