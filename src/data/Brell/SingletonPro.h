// The persistent singleton on the empty base.
#pragma once

#include "data/Brell/ROL.h"
#include "data/Brell/SingletonSupport.h"

namespace deadeye::Brell {

template <class T>
class SingletonPro : public ROL {
public:
    static T* Instance() { return detail::FindOrCreate(instance); }
    void Awake() override { detail::ClaimPersistent(instance, *this); }

protected:
    static inline Ref<T> instance;
};

}  // namespace deadeye::Brell
