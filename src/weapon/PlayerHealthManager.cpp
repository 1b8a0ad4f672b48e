// The player's health.
#include "weapon/PlayerHealthManager.h"

#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"

namespace deadeye {

void PlayerHealthManager::Reflect(Reflector<PlayerHealthManager>& r) {
    r.base<Behaviour>();
    r.field("totalHealth", &PlayerHealthManager::totalHealth).field("crackImage", &PlayerHealthManager::crackImage);
    r.field("healthBar", &PlayerHealthManager::healthBar);
    r.method("TakeDamage", &PlayerHealthManager::TakeDamage).method("HideDamge", &PlayerHealthManager::HideDamge);
    r.method("OnWatchRewardedVideo", &PlayerHealthManager::OnWatchRewardedVideo);
}
DEADEYE_REGISTER(PlayerHealthManager)

void PlayerHealthManager::Start() {}
void PlayerHealthManager::TakeDamage(float) {}
void PlayerHealthManager::UpdateHealth() {}
void PlayerHealthManager::ShowDamge() {}
void PlayerHealthManager::HideDamge() {}
void PlayerHealthManager::OnWatchRewardedVideo() {}

}  // namespace deadeye
