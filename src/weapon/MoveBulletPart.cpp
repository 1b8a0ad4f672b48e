/*
 * Exposes a speed and a start flag to reflection, with the method that raises the flag; no method
 * here lowers it.
 */
#include "weapon/MoveBulletPart.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void MoveBulletPart::MovePart() { startMove = true; }

void MoveBulletPart::Reflect(Reflector<MoveBulletPart>& r) {
    r.base<Behaviour>();
    r.field("speed", &MoveBulletPart::speed);
    r.field("startMove", &MoveBulletPart::startMove);
    r.method("MovePart", &MoveBulletPart::MovePart);
}

DEADEYE_REGISTER(MoveBulletPart)

}  // namespace deadeye
