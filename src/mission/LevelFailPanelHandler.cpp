// The failure panel's fade, reason and skip.
#include "mission/LevelFailPanelHandler.h"

#include <string>

#include "data/DataManager.h"
#include "data/SniperConstants.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"
#include "services/AnalyticsLog.h"
#include "services/KelvaneAdsHelperClass.h"
#include "weapon/SetShown.h"

namespace deadeye {

// Runs the failure panel as a timed sequence. Enabling it starts the backdrop fade and the reason
// timer side by side and shows the one text chosen by SniperConstants::failedText. When the timer
// ends, DisableFailScreen logs the failure, replaces the reason with the result view and asks the
// gameplay screen for its banner.
void LevelFailPanelHandler::Reflect(Reflector<LevelFailPanelHandler>& r) {
    r.base<Behaviour>();
    r.field("stuck", &LevelFailPanelHandler::stuck).field("failed", &LevelFailPanelHandler::failed);
    r.field("FailedReaspn", &LevelFailPanelHandler::FailedReaspn).field("Bg", &LevelFailPanelHandler::Bg);
    r.field("FailedText", &LevelFailPanelHandler::FailedText);
    r.method("DisableFailScreen", &LevelFailPanelHandler::DisableFailScreen);
    r.method("SkipLevelButton", &LevelFailPanelHandler::SkipLevelButton);
    r.method("EnableFailedPanel", &LevelFailPanelHandler::EnableFailedPanel);
    r.method("BuyGun", &LevelFailPanelHandler::BuyGun);
}
DEADEYE_REGISTER(LevelFailPanelHandler)

void LevelFailPanelHandler::OnEnable() {
    StartRoutine(FadeBackdrop());
    // The unsigned cast lets one comparison cover both ends: a negative value becomes a huge index
    // and, like one past the list, shows no text.
    const auto reason = static_cast<std::size_t>(SniperConstants::failedText);
    if (reason < FailedText.size()) SetShown(FailedText[reason], true);
    StartRoutine(ShowResultViewLater());
}

Routine LevelFailPanelHandler::ShowResultViewLater() {
    co_await WaitForSecondsRealtime{kReasonSeconds};
    DisableFailScreen();
}

Routine LevelFailPanelHandler::FadeBackdrop() {
    for (int step = 0; step < kFadeSteps; ++step) {
        // Alpha climbs from 0 at step 0 to 250 / 255, about 0.98, at step 25. One more step would
        // give 260 and pass the full value of 255.
        if (Bg) Bg->color = Color{1, 1, 1, static_cast<float>(step * kFadeStep) / 255.f};
        co_await EndOfFrame{};
    }
}

void LevelFailPanelHandler::DisableFailScreen() {
    GameManager* game = GameManager::Instance();
    // The level number counts from zero and the event name from one, so level 0 is logged as
    // Level_1_Failed. Without a game manager the test level number is used.
    const int level = game ? game->GetCurrentSelectedLevelNo() : GameManager::levelNoToStartForTesting;
    AnalyticsLog::Instance()->LogEvent("Level_" + std::to_string(level + 1) + "_Failed");
    SetShown(FailedReaspn, false);
    SetShown(failed, true);
    if (GamePlayUIHandler* hud = GamePlayUIHandler::Instance()) hud->Showrectbanner();
}

void LevelFailPanelHandler::SkipLevelButton() {
    if (KelvaneAdsHelperClass::IsRewardedAvailable())
        if (DataManager* data = DataManager::Instance()) data->NextLevelUnlock();
    if (GamePlayUIHandler* hud = GamePlayUIHandler::Instance()) hud->NextLevel();
}

// Switches stages directly, without the log event and banner that come with DisableFailScreen.
void LevelFailPanelHandler::EnableFailedPanel() {
    SetShown(stuck, false);
    SetShown(failed, true);
}

// Kept for the panel's rifle button, which offers nothing here.
void LevelFailPanelHandler::BuyGun() {}

}  // namespace deadeye
