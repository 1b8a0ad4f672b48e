// The delayed show and hide relay.
#include "enemies/OnEnableDisableObjectDelay.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void OnEnableDisableObjectDelay::Reflect(Reflector<OnEnableDisableObjectDelay>& r) {
    r.base<Behaviour>();
    r.field("delay", &OnEnableDisableObjectDelay::delay);
    r.field("onEnableObject", &OnEnableDisableObjectDelay::onEnableObject);
    r.field("onDisableObject", &OnEnableDisableObjectDelay::onDisableObject);
    r.method("AfterDelay", &OnEnableDisableObjectDelay::AfterDelay);
}
DEADEYE_REGISTER(OnEnableDisableObjectDelay)

void OnEnableDisableObjectDelay::OnEnable() {
    Invoke("AfterDelay", static_cast<float>(delay), [this] { AfterDelay(); });
}

// Delayed calls outlive the object's hiding, so they are cancelled here.
void OnEnableDisableObjectDelay::OnDisable() {
    CancelInvoke();
    onDisableObject.Invoke();
}

void OnEnableDisableObjectDelay::AfterDelay() { onEnableObject.Invoke(); }

}  // namespace deadeye
