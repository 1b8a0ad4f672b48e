// The helicopter model's spin.
#include "enemies/HeliRotate.h"

#include "platform/core/Transform.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
constexpr float kSpinDelay = 2.f;  // seconds of game time before the spin begins
}

void HeliRotate::Reflect(Reflector<HeliRotate>& r) {
    r.base<Behaviour>();
    r.field("speed", &HeliRotate::speed).field("Player", &HeliRotate::Player);
}
DEADEYE_REGISTER(HeliRotate)

void HeliRotate::Start() { StartRoutine(Spin()); }

Routine HeliRotate::Spin() {
    co_await WaitForSeconds{kSpinDelay};
    for (;;) {
        co_await EndOfFrame{};
        transform()->Rotate({0.f, speed, 0.f});
    }
}

}  // namespace deadeye
