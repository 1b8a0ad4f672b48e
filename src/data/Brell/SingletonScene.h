// A singleton of one scene: takes the slot only when it is free, and does not persist.
#pragma once

#include "data/Brell/Singleton.h"

namespace deadeye::Brell {

template <class T>
class SingletonScene : public Singleton<T> {
public:
    void Awake() override { detail::ClaimIfFree(PersistentSingleton<T, Behaviour>::instance, *this); }
};

}  // namespace deadeye::Brell
