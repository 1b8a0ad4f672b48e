// The persistent singleton rules on a chosen behaviour base: Instance always returns a live
// component (the first active T, or a new object named after T carrying one); the first
// copy survives scene loads and later copies destroy themselves.
#pragma once

#include "data/Brell/SingletonSupport.h"

namespace deadeye::Brell {

template <class T, class Base>
class PersistentSingleton : public Base {
public:
    static T* Instance() { return detail::FindOrCreate(instance); }
    void Awake() override { detail::ClaimPersistent(instance, *this); }

protected:
    static inline Ref<T> instance;
};

}  // namespace deadeye::Brell
