// The new player's welcome panel.
#include "services/WelcomeUser.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Text.h"

namespace deadeye {

void WelcomeUser::Reflect(Reflector<WelcomeUser>& r) {
    r.base<Behaviour>();
    // The scene's button finds GetReward by this registered string, so the string must stay in
    // step with whatever the scene data uses.
    r.field("welcomeLabel", &WelcomeUser::welcomeLabel).field("coins", &WelcomeUser::coins);
    r.method("GetReward", &WelcomeUser::GetReward);
}
DEADEYE_REGISTER(WelcomeUser)

void WelcomeUser::OnEnable() {
    if (welcomeLabel) welcomeLabel->text = kWelcomeMessage;
}

void WelcomeUser::GetReward() {
    // Empty entries are skipped, and coins already showing are simply set active again.
    for (const Ref<GameObject>& coin : coins)
        if (coin) coin->SetActive(true);
}

}  // namespace deadeye
