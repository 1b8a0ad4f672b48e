// The show and hide relay.
#include "enemies/OnEnableDisableObject.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void OnEnableDisableObject::Reflect(Reflector<OnEnableDisableObject>& r) {
    r.base<Behaviour>();
    r.field("onEnableObject", &OnEnableDisableObject::onEnableObject);
    r.field("onDisableObject", &OnEnableDisableObject::onDisableObject);
}
DEADEYE_REGISTER(OnEnableDisableObject)

void OnEnableDisableObject::OnEnable() { onEnableObject.Invoke(); }

// Raised at once and with no state kept, so each call invokes the event again, whether or not an
// enable came before it.
void OnEnableDisableObject::OnDisable() { onDisableObject.Invoke(); }

}  // namespace deadeye
