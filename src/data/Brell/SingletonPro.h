// The persistent singleton on the empty base.
#pragma once

#include "data/Brell/PersistentSingleton.h"
#include "data/Brell/ROL.h"

namespace deadeye::Brell {

template <class T>
class SingletonPro : public PersistentSingleton<T, ROL> {};

}  // namespace deadeye::Brell
