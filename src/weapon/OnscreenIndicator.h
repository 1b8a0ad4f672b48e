// The red pointer that marks an enemy on screen; removed when the enemy is hit.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class OnscreenIndicator : public Behaviour {
public:
    Ref<GameObject> redDot;  // the dot drawn for this enemy

    // Removes the dot and this component.
    void DestroyPointer();

    static void Reflect(Reflector<OnscreenIndicator>& r);
};

}  // namespace deadeye
