// The delayed rotor start.
#include "enemies/StartHeli.h"

#include "platform/animation/Animation.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
// Enables the Animation component on Heli three seconds after Start, through a delayed call to
// StartChooper. That method is also registered by name, and does nothing if Heli or its Animation
// is missing.
constexpr float kStartDelay = 3.f;  // seconds of game time
}

void StartHeli::Reflect(Reflector<StartHeli>& r) {
    r.base<Behaviour>();
    r.field("Heli", &StartHeli::Heli);
    r.method("StartChooper", &StartHeli::StartChooper);
}
DEADEYE_REGISTER(StartHeli)

void StartHeli::Start() {
    Invoke("StartChooper", kStartDelay, [this] { StartChooper(); });
}

void StartHeli::StartChooper() {
    if (!Heli) return;
    if (auto* rotors = Heli->GetComponent<Animation>()) rotors->set_enabled(true);
}

}  // namespace deadeye
