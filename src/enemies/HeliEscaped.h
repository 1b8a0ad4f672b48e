// A fleeing helicopter: after a set time it flies off along the path of the mover on its
// object, and once it is away the player is killed, which fails the mission.
#pragma once

#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T> class Reflector;

class HeliEscaped : public Behaviour {
public:
    int Time = 20;  // seconds of game time until the helicopter leaves

    void Start() override;

    // True once the helicopter has been shot down: it neither leaves nor kills.
    bool ShotDown() const;

    static void Reflect(Reflector<HeliEscaped>& r);

private:
    Routine Escape();
};

}  // namespace deadeye
