// Currency display refresh.
#include "data/CashCoinCalculation.h"

#include "data/SniperConstants.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Shows the cash and coins balances on lists of text labels. No balance is kept here: every
// refresh reads the preferences again, so code that changes a balance while the display is enabled
// must call UpdateCashandCoins, usually through ins.
DEADEYE_REGISTER(CashCoinCalculation)

void CashCoinCalculation::Reflect(Reflector<CashCoinCalculation>& r) {
    r.base<Behaviour>();
    r.field("cash", &CashCoinCalculation::cash).field("coins", &CashCoinCalculation::coins);
    r.method("UpdateCashandCoins", &CashCoinCalculation::UpdateCashandCoins);
}

void CashCoinCalculation::Awake() { ins = Ref<CashCoinCalculation>(this); }

void CashCoinCalculation::OnEnable() { UpdateCashandCoins(); }

void CashCoinCalculation::UpdateCashandCoins() {
    const std::string cashText = std::to_string(PlayerPrefs::GetInt(SniperConstants::cash));
    const std::string coinsText = std::to_string(PlayerPrefs::GetInt(SniperConstants::coins));
    // A list may hold empty references; they are skipped and the remaining labels still get the
    // text.
    for (const Ref<Text>& label : cash)
        if (label) label->text = cashText;
    for (const Ref<Text>& label : coins)
        if (label) label->text = coinsText;
}

}  // namespace deadeye
