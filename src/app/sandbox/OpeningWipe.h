// Opens the sandbox's view with the circular wipe: the picture grows from the centre of
// the screen until it fills it.
#pragma once

#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T> class Reflector;

class OpeningWipe : public Behaviour {
public:
    float duration = 0.6f;  // seconds of game time

    void Start() override;

    static void Reflect(Reflector<OpeningWipe>& r);
};

}  // namespace deadeye
