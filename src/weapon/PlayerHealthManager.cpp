// The player's health: hits lower it, each flash of the crack overlay refreshes the bar, and
// the death is reported once.
#include "weapon/PlayerHealthManager.h"

#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/core/World.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"
#include "weapon/SetShown.h"

namespace deadeye {

namespace {
constexpr float kCrackFlashSeconds = 0.2f;
}

void PlayerHealthManager::Reflect(Reflector<PlayerHealthManager>& r) {
    r.base<Behaviour>();
    r.field("totalHealth", &PlayerHealthManager::totalHealth).field("crackImage", &PlayerHealthManager::crackImage);
    r.field("healthBar", &PlayerHealthManager::healthBar);
    r.method("TakeDamage", &PlayerHealthManager::TakeDamage).method("HideDamge", &PlayerHealthManager::HideDamge);
    r.method("ShowDamge", &PlayerHealthManager::ShowDamge);
    r.method("OnWatchRewardedVideo", &PlayerHealthManager::OnWatchRewardedVideo);
    r.method("ShowRewardedPanel", &PlayerHealthManager::ShowRewardedPanel);
}
DEADEYE_REGISTER(PlayerHealthManager)

PlayerHealthManager* PlayerHealthManager::Current() {
    return ins ? ins.get() : FindObjectOfType<PlayerHealthManager>();
}

void PlayerHealthManager::Start() {
    ins = this;
    m_Health = totalHealth;
    UpdateHealth();
}

void PlayerHealthManager::TakeDamage(float damage) {
    if (m_Health <= 0) return;
    m_Health -= damage;
    // A hit during the flash lowers the health only; the bar catches up on the next flash.
    if (!(crackImage && crackImage->activeSelf())) {
        ShowDamge();
        UpdateHealth();
        CancelInvoke("HideDamge");
        Invoke("HideDamge", kCrackFlashSeconds, [this] { HideDamge(); });
    }
    if (m_Health > 0) return;
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    if (hud && hud->isLevelComplete) return;
    if (hud) {
        hud->isLevelfail = true;
        SetShown(hud->gpPanel, false);
    }
    if (GameManager* game = GameManager::Instance()) game->OnPlayerHealthDown();
}

void PlayerHealthManager::UpdateHealth() {
    if (healthBar && totalHealth != 0) healthBar->set_fillAmount(m_Health / totalHealth);
}

void PlayerHealthManager::ShowDamge() { SetShown(crackImage, true); }

void PlayerHealthManager::HideDamge() { SetShown(crackImage, false); }

void PlayerHealthManager::OnWatchRewardedVideo() {
    m_Health = totalHealth;
    UpdateHealth();
}

void PlayerHealthManager::ShowRewardedPanel() {
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    if (!hud) return;
    // The offer may outlive this component (the scene can change while it is open).
    Ref<PlayerHealthManager> self(this);
    hud->ShowRewardedVideoPanel("YOUR HEALTH IS LOW WATCH A REWARDED VIDEO TO CONTINUE FROM HERE", [self] {
        if (self) self->OnWatchRewardedVideo();
    });
}

}  // namespace deadeye
