// Consent question, ad start and the first scene load.
#include "services/UserConsentManager.h"

#include "data/DataManager.h"
#include "menus/LoadingProgress.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsPlugin.h"
#include "services/AnalyticsLog.h"
#include "services/RemoteValues.h"
#include "weapon/SetShown.h"

namespace deadeye {

namespace {
// Runs the start-up sequence as a chain of delayed calls. Start leads to StartScene, which goes by
// the scene index and the saved TermsShown flag: it either shows the question or starts the ads
// and schedules LoadNextScene. The two click handlers store the answer and schedule the same load.
// What must last between launches is kept in PlayerPrefs under the three keys below, while
// userConsent holds the answer for the running component.
constexpr int kStartupSceneIndex = 0;
constexpr float kTipSeconds = 0.8f;
constexpr const char* kTermsShown = "TermsShown";
constexpr const char* kUserConsent = "userConsent";
constexpr const char* kFirstTime = "FirstTime";

void StartAds(bool consent) {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->initiliazePlugin(consent);
}
}  // namespace

void UserConsentManager::Reflect(Reflector<UserConsentManager>& r) {
    r.base<Behaviour>();
    r.field("TermsPanel", &UserConsentManager::TermsPanel).field("logo", &UserConsentManager::logo);
    r.field("particles", &UserConsentManager::particles).field("Background", &UserConsentManager::Background);
    r.field("PrivacyButton", &UserConsentManager::PrivacyButton);
    r.field("stringToShow", &UserConsentManager::stringToShow).field("Text", &UserConsentManager::Text);
    r.field("val", &UserConsentManager::val).field("img", &UserConsentManager::img);
    r.field("logosound", &UserConsentManager::logosound).field("userConsent", &UserConsentManager::userConsent);
    r.method("StartScene", &UserConsentManager::StartScene).method("OnClickYes", &UserConsentManager::OnClickYes);
    r.method("OnClickNo", &UserConsentManager::OnClickNo).method("LoadNextScene", &UserConsentManager::LoadNextScene);
    r.method("playLogoSound", &UserConsentManager::playLogoSound);
}
DEADEYE_REGISTER(UserConsentManager)

void UserConsentManager::Start() {
    Invoke("StartScene", 0.5f, [this] { StartScene(); });
}

bool UserConsentManager::InStartupScene() const {
    return SceneManager::GetActiveScene().buildIndex == kStartupSceneIndex;
}

void UserConsentManager::StartScene() {
    if (!InStartupScene()) {
        SetShown(PrivacyButton, true);
        return;
    }
    // StoreAnswer writes this flag along with the answer, so once it is set, a zero under
    // userConsent means a refusal and not a missing answer.
    if (PlayerPrefs::GetInt(kTermsShown) != 0) {
        SetShown(logo, true);
        SetShown(particles, true);
        userConsent = PlayerPrefs::GetInt(kUserConsent) != 0;
        StartAds(userConsent);
        Invoke("LoadNextScene", 5.f, [this] { LoadNextScene(); });
        return;
    }
    AnalyticsLog::Instance()->LogEvent("UserConsent_Shown");
    SetShown(TermsPanel, true);
}

void UserConsentManager::StoreAnswer(bool accepted) {
    // Both keys go in one call, because TermsShown without its answer would read as a refusal at
    // the next launch.
    PlayerPrefs::SetAll({{kUserConsent, accepted ? 1 : 0}, {kTermsShown, 1}});
    userConsent = accepted;
    SetShown(TermsPanel, false);
}

void UserConsentManager::OnClickYes() {
    SetShown(logo, true);
    SetShown(particles, true);
    StoreAnswer(true);
    StartAds(true);
    AnalyticsLog::Instance()->LogEvent("UserConsent_Accepted");
    // Outside the start-up scene the answer is still stored and the ads started, but the player
    // stays in the current scene.
    if (InStartupScene()) Invoke("LoadNextScene", 1.f, [this] { LoadNextScene(); });
}

void UserConsentManager::OnClickNo() {
    SetShown(logo, true);
    SetShown(particles, true);
    SetShown(Background, true);
    // The ads stay off for this run; the next launch starts them without consent.
    StoreAnswer(false);
    AnalyticsLog::Instance()->LogEvent("UserConsent_Denied");
    if (InStartupScene()) Invoke("LoadNextScene", 1.f, [this] { LoadNextScene(); });
}

// Choosing has a side effect: taking the skip writes FirstTime, so a second call would answer
// "MainMenu". Call it once per load and keep the result.
std::string UserConsentManager::ChooseNextScene() {
    DataManager* data = DataManager::Instance();
    // Without a DataManager the count is 0, which fails the test for exactly 1 below and leads to
    // the main menu.
    const int unlocked = data ? data->GetTotalLevelsUnlocked() : 0;
    // The remote switch is read, and logged, only while FirstTime is 0. When the switch or the
    // level count says no, FirstTime stays 0, so the skip remains open for a later launch.
    if (PlayerPrefs::GetInt(kFirstTime) == 0 && RemoteValues::ByPassToggle() && unlocked == 1) {
        PlayerPrefs::SetInt(kFirstTime, 1);
        return "GamePlay";
    }
    return "MainMenu";
}

void UserConsentManager::LoadNextScene() {
    const std::string target = ChooseNextScene();
    // The tips and the loading bar are two separate routines, so the tips can change while the
    // load goes on.
    StartRoutine(LoadingProgress::ShowTips(stringToShow, Text, kTipSeconds));
    StartRoutine(LoadingProgress::LoadScene(target, val, img));
}

void UserConsentManager::playLogoSound() {
    // The source is a parameter and not a capture: a coroutine keeps copies of its parameters in
    // its frame, while captures live in the lambda object, a temporary that is gone once this
    // statement ends.
    StartRoutine([](Ref<AudioSource> source) -> Routine {
        co_await WaitForSeconds{0.2f};
        // Tested after the wait, since the source may be destroyed in the meantime.
        if (source) source->Play();
    }(logosound));
}

}  // namespace deadeye
