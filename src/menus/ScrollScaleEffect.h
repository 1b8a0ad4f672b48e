// One item of a horizontal carousel: scaled from its centre size down to its border size by
// its distance from the middle of the enclosing scroll view.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/tween/AnimationCurve.h"

namespace deadeye {

template <class T> class Reflector;
class Transform;

class ScrollScaleEffect : public Behaviour {
public:
    static inline bool isStart = false;  // set once the first item starts scaling

    Ref<Transform> Gun;   // not used
    float rotation = 0;   // not used
    int id = 0;           // the rifle index of this item

    void Awake() override;
    void Update() override;
    void StartScaling() { isStart = true; }
    // The item's scale at a distance from the middle, in half view widths (0 the middle).
    float ScaleAt(float distance) const;

    static void Reflect(Reflector<ScrollScaleEffect>& r);

private:
    float m_CenterScale = 1.2f;
    float m_BorderScale = 0.8f;
    AnimationCurve m_ScalingCurve = AnimationCurve::Linear(0, 1, 1, 0);
};

}  // namespace deadeye
