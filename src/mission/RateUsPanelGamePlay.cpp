// The rating offer.
#include "mission/RateUsPanelGamePlay.h"

#include "menus/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Handles the two answers to the rating offer: both play the button sound and switch the panel's
// object off, and only RateUs opens the store page in between. Enabling the panel already writes
// the rate_us key, so the offer counts as made whatever the answer is.
void RateUsPanelGamePlay::Reflect(Reflector<RateUsPanelGamePlay>& r) {
    r.base<Behaviour>();
    r.method("RateUs", &RateUsPanelGamePlay::RateUs).method("Later", &RateUsPanelGamePlay::Later);
}
DEADEYE_REGISTER(RateUsPanelGamePlay)

namespace {
void PlayButtonSound() {
    // Without a sound manager the press is silent and the button still does its work.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}
}  // namespace

std::string RateUsPanelGamePlay::StoreLink() {
    return "https://play.google.com/store/apps/details?id=" + Application::identifier();
}

// Offered once: the offer step checks this key.
void RateUsPanelGamePlay::OnEnable() { PlayerPrefs::SetInt("rate_us", 1); }

void RateUsPanelGamePlay::RateUs() {
    PlayButtonSound();
    Application::OpenURL(StoreLink());
    gameObject()->SetActive(false);
}

void RateUsPanelGamePlay::Later() {
    PlayButtonSound();
    gameObject()->SetActive(false);
}

}  // namespace deadeye
