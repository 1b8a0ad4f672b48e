// The scene singleton on the empty base.
#pragma once

#include "data/Brell/SingletonPro.h"

namespace deadeye::Brell {

template <class T>
class SingletonScenePro : public SingletonPro<T> {
public:
    void Awake() override { detail::ClaimIfFree(PersistentSingleton<T, ROL>::instance, *this); }
};

}  // namespace deadeye::Brell
