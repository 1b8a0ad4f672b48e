// Registration of the off-screen indicator mark.
#include "weapon/OffscreenIndicatorEnemies.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

DEADEYE_REGISTER(OffscreenIndicatorEnemies)

}  // namespace deadeye
