// The detach at start.
#include "enemies/UnParent.h"

#include "platform/core/Transform.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Clears the object's parent once, at Start; the true argument is what preserves its world
// placement.
void UnParent::Reflect(Reflector<UnParent>& r) { r.base<Behaviour>(); }
DEADEYE_REGISTER(UnParent)

void UnParent::Start() { transform()->SetParent(nullptr, true); }

}  // namespace deadeye
