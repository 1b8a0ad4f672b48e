// The laser gunner's visible beam: after every frame's updates it runs its line from the
// beam's object out along the object's forward direction.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/LineRenderer.h"

namespace deadeye {

template <class T> class Reflector;

class LaserBeam : public Behaviour {
public:
    Ref<LineRenderer> lr;  // the line renderer on its object, taken at start when not set

    void Start() override;
    // First point: the object's position; second point: its forward direction times 5000
    // (a point 5000 units from the world's origin, not from the object). A line of fewer
    // points is given two.
    void LateUpdate() override;

    static void Reflect(Reflector<LaserBeam>& r);
};

}  // namespace deadeye
