// The empty behaviour base of the Pro singletons.
#pragma once

#include "platform/core/Behaviour.h"

namespace deadeye::Brell {

class ROL : public Behaviour {};

}  // namespace deadeye::Brell
