// A marker component with nothing to do.
#include "weapon/FPSEngineEvents.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

DEADEYE_REGISTER(FPSEngineEvents)

void FPSEngineEvents::Reflect(Reflector<FPSEngineEvents>& r) { r.base<Behaviour>(); }

}  // namespace deadeye
