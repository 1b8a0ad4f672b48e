// The first mission's hints.
#include "mission/LevelOneTutorial.h"

#include "mission/GameManager.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "weapon/FPSInputController.h"
#include "weapon/SetShown.h"

namespace deadeye {

// Leads the player from zooming to aiming by switching hints and shoot buttons on and off.
// OnEnable takes the zoom slider from the input controller, places the first hint and starts the
// play-button timer. Update stays idle until the game manager's start event reaches OnStartLevel,
// then reads the slider each frame to decide the stage. flag1 and flag2 keep passed stages from
// returning, and targetlocked shuts off all the zoom stages.
void LevelOneTutorial::Reflect(Reflector<LevelOneTutorial>& r) {
    r.base<Behaviour>();
    r.field("inputController", &LevelOneTutorial::inputController).field("shootButton", &LevelOneTutorial::shootButton);
    r.field("shootButtonTutorial", &LevelOneTutorial::shootButtonTutorial);
    r.field("sliderObject", &LevelOneTutorial::sliderObject).field("mainSlider", &LevelOneTutorial::mainSlider);
    r.field("Description", &LevelOneTutorial::Description).field("AimToTarget", &LevelOneTutorial::AimToTarget);
    r.field("TargetLocked", &LevelOneTutorial::TargetLocked).field("DescriptionText", &LevelOneTutorial::DescriptionText);
    r.field("PlayButton", &LevelOneTutorial::PlayButton);
    r.method("OnStartLevel", &LevelOneTutorial::OnStartLevel).method("Shoot", &LevelOneTutorial::Shoot);
}
DEADEYE_REGISTER(LevelOneTutorial)

namespace {
constexpr float kPlayButtonDelay = 7;  // seconds of game time
constexpr float kPlaySliderValue = 50;
constexpr float kAimHintSliderValue = 20;
}  // namespace

void LevelOneTutorial::Awake() { ins = this; }

void LevelOneTutorial::OnEnable() {
    if (GameManager* game = GameManager::Instance()) {
        game->gameStartedEvent.AddListener(this, &LevelOneTutorial::OnStartLevel);
        // Records that the subscription was really made, so OnDisable does not try to remove one
        // that never was.
        listening_ = true;
    }
    if (inputController) sliderValue = inputController->slider;
    MoveDescription(mainSlider.get(), Vector2{-420.f, 50.f}, "Zoom in On Your Target by Slide Up!");
    StartRoutine(ShowPlayButtonLater());
}

// The start event outlives this object; leaving it keeps a disabled tutorial out of play.
void LevelOneTutorial::OnDisable() {
    if (!listening_) return;
    if (GameManager* game = GameManager::Instance()) game->gameStartedEvent.RemoveListener(this, &LevelOneTutorial::OnStartLevel);
    listening_ = false;
}

Routine LevelOneTutorial::ShowPlayButtonLater() {
    co_await WaitForSeconds{kPlayButtonDelay};
    SetShown(PlayButton, true);
    // 50 is above the aim hint's threshold of 20, so once the level has started the next Update at
    // normal speed moves on to the aim hint even if the player never touched the slider, unless
    // the target is already locked.
    if (sliderValue) sliderValue->set_value(kPlaySliderValue);
}

void LevelOneTutorial::OnStartLevel() { levelStarted = true; }

// Shows the tap stage. Update hides it again whenever game time drops below half speed.
void LevelOneTutorial::Shoot() {
    SetShootButtons(true);
    if (shootButtonTutorial && !shootButtonTutorial->activeSelf()) shootButtonTutorial->SetActive(true);
}

void LevelOneTutorial::Update() {
    if (!levelStarted) return;
    // Covers a full stop as well as strong slow motion. The stage flags are left as they are, so
    // progress through the hints is kept.
    if (Time::timeScale < 0.5f) {
        SetShown(sliderObject, false);
        SetShootButtons(false);
        SetShown(shootButtonTutorial, false);
        return;
    }
    // A missing slider reads as zero, which keeps the tutorial at the zoom hint.
    const float zoom = sliderValue ? sliderValue->value() : 0.f;
    if (zoom <= 0 && !flag1 && !targetlocked) {
        SetShown(sliderObject, true);
        SetShootButtons(false);
        SetShown(shootButtonTutorial, false);
    }
    // This step must come before the next one, which sets flag2 and so shuts it out. If zoom jumps
    // from 0 to 50, both run in the same frame: this one turns the shoot buttons on, then the next
    // hides the slider and leaves the buttons showing.
    if (zoom > kAimHintSliderValue && !flag2 && !targetlocked) {
        flag1 = true;
        SetShown(sliderObject, true);
        SetShootButtons(true);
        SetShown(shootButtonTutorial, false);
    }
    if (zoom >= kAimHintSliderValue && !targetlocked) {
        flag2 = true;
        SetShown(sliderObject, false);
        MoveDescription(AimToTarget.get(), Vector2{710.f, 490.f}, "Aim At Enemy using Swipe on Screen ");
        SetShown(Description, false);
    }
}

// The hint keeps its local placement when it changes parent, and the anchored position is then set
// relative to the new one. Without a new parent the hint stays where it is, but the text still
// changes.
void LevelOneTutorial::MoveDescription(GameObject* newParent, const Vector2& anchoredPosition, const std::string& text) {
    if (Description && newParent) {
        Description->transform()->SetParent(newParent->transform(), false);
        if (auto* rect = Description->GetComponent<RectTransform>()) rect->set_anchoredPosition(anchoredPosition);
    }
    if (DescriptionText)
        if (auto* label = DescriptionText->GetComponent<Text>()) label->text = text;
}

void LevelOneTutorial::SetShootButtons(bool visible) {
    for (const Ref<GameObject>& button : shootButton) SetShown(button, visible);
}

}  // namespace deadeye
