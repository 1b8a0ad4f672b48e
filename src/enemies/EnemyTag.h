// Data carried by the spawned characters of the random-enemy mission: which spawn slot and
// path they were given and how they fight.
#pragma once

#include "platform/core/Component.h"

namespace deadeye {

template <class T>
class Reflector;

class EnemyTag : public Component {
public:
    int tag = 0;                          // spawn slot and path index
    bool isRunning = false;               // a running character; false for a firing one
    bool areFirstPositionHolder = false;  // opens fire as soon as it starts

    static void Reflect(Reflector<EnemyTag>& r);
};

}  // namespace deadeye
