// The common soldier. For now only the part the auto-aim assistant points at on the first
// two missions; the soldier's alert and attack behaviour is not built yet.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class AttackPlayerScript : public Behaviour {
public:
    Ref<GameObject> body;  // what the auto-aim assistant points at

    static void Reflect(Reflector<AttackPlayerScript>& r);
};

}  // namespace deadeye
