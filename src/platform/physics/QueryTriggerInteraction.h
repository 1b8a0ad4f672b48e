// Whether a ray cast or an overlap reports trigger colliders.
#pragma once

namespace deadeye {

enum class QueryTriggerInteraction {
    UseGlobal = 0,  // as Physics::queriesHitTriggers says
    Ignore = 1,
    Collide = 2,
};

}  // namespace deadeye
