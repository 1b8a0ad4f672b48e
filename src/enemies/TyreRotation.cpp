// The wheel's spin.
#include "enemies/TyreRotation.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Turns the object each frame by rotationAngle times speed times frame time: 360 degrees at speed
// 0.5 over 0.02 seconds gives 3.6 degrees.
void TyreRotation::Reflect(Reflector<TyreRotation>& r) {
    r.base<Behaviour>();
    r.field("speed", &TyreRotation::speed).field("rotationAngle", &TyreRotation::rotationAngle);
}
DEADEYE_REGISTER(TyreRotation)

void TyreRotation::Update() { transform()->Rotate(rotationAngle * (speed * Time::deltaTime)); }

}  // namespace deadeye
