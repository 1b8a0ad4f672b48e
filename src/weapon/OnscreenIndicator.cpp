// The enemy's red pointer; the hit that removes it takes the dot and the component away.
#include "weapon/OnscreenIndicator.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void OnscreenIndicator::Reflect(Reflector<OnscreenIndicator>& r) {
    r.base<Behaviour>();
    r.field("redDot", &OnscreenIndicator::redDot);
    r.method("DestroyPointer", &OnscreenIndicator::DestroyPointer);
}
DEADEYE_REGISTER(OnscreenIndicator)

void OnscreenIndicator::DestroyPointer() {
    if (redDot) Object::Destroy(redDot.get());
    Object::Destroy(this);
}

}  // namespace deadeye
