// The current world's system of type T, added on first use so that callers and tests need no setup.
#pragma once

#include "platform/core/World.h"

namespace deadeye {

template <class T>
T& CurrentSystem() {
    World& world = World::Current();
    if (T* found = world.GetSystem<T>()) return *found;
    return world.AddSystem<T>();
}

}  // namespace deadeye
