// Lets a vehicle's wheels spin only while its path mover drives it: a paused, stopped or
// finished mover leaves them standing.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class PathMover;
class TyreRotation;

class VehicleWheels : public Behaviour {
public:
    Ref<PathMover> mover;                 // what drives the vehicle
    std::vector<Ref<TyreRotation>> wheels;

    void Update() override;

    // Whether the mover is carrying the vehicle along right now.
    bool rolling() const;

    static void Reflect(Reflector<VehicleWheels>& r);
};

}  // namespace deadeye
