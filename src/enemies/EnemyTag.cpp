/*
 * Registers the three tag fields with the reflection system under their own names, on top of
 * Component's.
 */
#include "enemies/EnemyTag.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void EnemyTag::Reflect(Reflector<EnemyTag>& r) {
    r.base<Component>();
    r.field("tag", &EnemyTag::tag);
    r.field("isRunning", &EnemyTag::isRunning);
    r.field("areFirstPositionHolder", &EnemyTag::areFirstPositionHolder);
}

DEADEYE_REGISTER(EnemyTag)

}  // namespace deadeye
