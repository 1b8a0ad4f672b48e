// The rocket gunner.
#include "enemies/RocketEnemy.h"

#include "platform/core/World.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Slider.h"
#include "weapon/FPSInputController.h"
#include "weapon/SetShown.h"

namespace deadeye {

void RocketEnemy::Reflect(Reflector<RocketEnemy>& r) {
    r.base<Behaviour>();
    r.field("Rocket", &RocketEnemy::Rocket);
    r.method("EnableRocketHandler", &RocketEnemy::EnableRocketHandler);
}
DEADEYE_REGISTER(RocketEnemy)

namespace {
constexpr float kZoomOutToLaunch = 1;  // seconds of game time
}  // namespace

void RocketEnemy::EnableRocketHandler() { StartRoutine(Launch()); }

Routine RocketEnemy::Launch() {
    // Moving the slider zooms the rifle out as the player's own drag would.
    if (auto* input = FindObjectOfType<FPSInputController>(); input && input->slider) input->slider->set_value(0);
    co_await WaitForSeconds{kZoomOutToLaunch};
    SetShown(Rocket, true);
}

}  // namespace deadeye
