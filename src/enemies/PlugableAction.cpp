// The action step's designer field.
#include "enemies/PlugableAction.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void PlugableAction::Reflect(Reflector<PlugableAction>& r) {
    r.field("canCallInUpdate", &PlugableAction::canCallInUpdate);
}
DEADEYE_REGISTER(PlugableAction)

}  // namespace deadeye
