// Feeds an animator with how its object actually moves, so walk and run cycles follow a
// path mover (or anything else that moves it): the speed in world units per second of game
// time and the turn rate about the vertical axis in degrees per second.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T>
class Reflector;
class Animator;

class MoveAnimator : public Behaviour {
public:
    Ref<Animator> animator;  // the object's own or a child's when unset
    std::string speedParameter = "Speed";
    std::string turnParameter = "Direction";

    void Start() override;
    // After Update, when movers have moved the object for this frame.
    void LateUpdate() override;

    static void Reflect(Reflector<MoveAnimator>& r);

private:
    void Remember();

    Vector3 lastPosition_{0.f};
    float lastYaw_ = 0.f;
};

}  // namespace deadeye
