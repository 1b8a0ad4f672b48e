// The persistent singleton on a plain behaviour.
#pragma once

#include "data/Brell/PersistentSingleton.h"

namespace deadeye::Brell {

template <class T>
class Singleton : public PersistentSingleton<T, Behaviour> {};

}  // namespace deadeye::Brell
