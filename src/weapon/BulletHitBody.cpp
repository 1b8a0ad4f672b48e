/*
 * Registers the impact marker and its particle template by name; it adds no behaviour of its own.
 */
#include "weapon/BulletHitBody.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void BulletHitBody::Reflect(Reflector<BulletHitBody>& r) {
    r.base<Component>();
    r.field("impactParticle", &BulletHitBody::impactParticle);
}

DEADEYE_REGISTER(BulletHitBody)

}  // namespace deadeye
