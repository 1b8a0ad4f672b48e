// The first mission's hints.
#include "mission/LevelOneTutorial.h"

#include "platform/reflect/Reflector.h"
#include "platform/ui/Slider.h"

namespace deadeye {

void LevelOneTutorial::Reflect(Reflector<LevelOneTutorial>& r) {
    r.base<Behaviour>();
    r.field("shootButton", &LevelOneTutorial::shootButton);
    r.field("shootButtonTutorial", &LevelOneTutorial::shootButtonTutorial);
    r.field("sliderObject", &LevelOneTutorial::sliderObject).field("mainSlider", &LevelOneTutorial::mainSlider);
    r.field("Description", &LevelOneTutorial::Description).field("AimToTarget", &LevelOneTutorial::AimToTarget);
    r.field("TargetLocked", &LevelOneTutorial::TargetLocked).field("DescriptionText", &LevelOneTutorial::DescriptionText);
    r.field("PlayButton", &LevelOneTutorial::PlayButton);
    r.method("OnStartLevel", &LevelOneTutorial::OnStartLevel).method("Shoot", &LevelOneTutorial::Shoot);
}
DEADEYE_REGISTER(LevelOneTutorial)

void LevelOneTutorial::Awake() {}
void LevelOneTutorial::OnEnable() {}
void LevelOneTutorial::OnDisable() {}
void LevelOneTutorial::Update() {}
void LevelOneTutorial::OnStartLevel() {}
void LevelOneTutorial::Shoot() {}
Routine LevelOneTutorial::ShowPlayButtonLater() { co_return; }
void LevelOneTutorial::MoveDescription(GameObject*, const Vector2&, const std::string&) {}
void LevelOneTutorial::SetShootButtons(bool) {}

}  // namespace deadeye
