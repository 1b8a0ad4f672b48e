// A marker component with nothing to do.
#include "weapon/FPSUIHandler.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

DEADEYE_REGISTER(FPSUIHandler)

void FPSUIHandler::Reflect(Reflector<FPSUIHandler>& r) { r.base<Behaviour>(); }

}  // namespace deadeye
