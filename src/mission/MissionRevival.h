// Sits on the root of a mission whose scene changes when the player fails (the meeting and the
// bomb-vest missions): after a paid-out revival it puts the scene back so play can go on.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class MissionRevival : public Behaviour {
public:
    Ref<GameObject> Guard1, Guard2, Meetmandummy, Guard1dummy, Guard2dummy, Enemydummy, maincharacter;

    void Revive();

    static void Reflect(Reflector<MissionRevival>& r);
};

}  // namespace deadeye
