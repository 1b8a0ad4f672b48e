// Marks an object for an off-screen indicator when play starts. It carries no data.
#pragma once

#include "platform/core/Behaviour.h"

namespace deadeye {

class OffscreenIndicatorEnemies : public Behaviour {};

}  // namespace deadeye
