// Enemy pointers.
#include "weapon/OnscreenIndicator.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void OnscreenIndicator::Reflect(Reflector<OnscreenIndicator>& r) {
    r.base<Behaviour>();
    r.field("redDot", &OnscreenIndicator::redDot);
    r.method("DestroyPointer", &OnscreenIndicator::DestroyPointer);
}
DEADEYE_REGISTER(OnscreenIndicator)

void OnscreenIndicator::DestroyPointer() {}

}  // namespace deadeye
