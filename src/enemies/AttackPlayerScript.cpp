// The common soldier.
#include "enemies/AttackPlayerScript.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void AttackPlayerScript::Reflect(Reflector<AttackPlayerScript>& r) {
    r.base<Behaviour>();
    r.field("body", &AttackPlayerScript::body);
}
DEADEYE_REGISTER(AttackPlayerScript)

}  // namespace deadeye
