// Registration of the clipping mask.
#include "platform/ui/RectMask2D.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void RectMask2D::Reflect(Reflector<RectMask2D>& r) { r.base<Behaviour>(); }

DEADEYE_REGISTER(RectMask2D)

}  // namespace deadeye
