// Statistics a mission would ask of a rifle; designer data that play does not read.
#pragma once

namespace deadeye {

template <class T> class Reflector;

struct Updates {
    float coinsPrice = 0, damage = 0, maxZoom = 0, stability = 0, magzineSize = 0, reload = 0, range = 0;
    static void Reflect(Reflector<Updates>& r);
};

}  // namespace deadeye
