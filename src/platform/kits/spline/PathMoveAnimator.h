// Feeds a path mover's travel into its object's animator: a float parameter holds the
// mover's speed while it moves and 0 while it stands, so walk cycles start and stop with it.
// Disabling this component leaves the animator as it was last set.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T>
class Reflector;
class Animator;
class PathMover;

class PathMoveAnimator : public Behaviour {
public:
    Ref<PathMover> mover;      // taken from this object when unset
    Ref<Animator> animator;    // taken from this object when unset
    std::string speedParameter = "Speed";

    void Start() override;
    void Update() override;

    static void Reflect(Reflector<PathMoveAnimator>& r);
};

}  // namespace deadeye
