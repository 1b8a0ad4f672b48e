// A light source in the scene: its colour, brightness, the strength of its bounced light
// and its reach (world units). The renderer reads it; cut-scene light tracks drive it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace deadeye {

template <class T>
class Reflector;

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.f;
    float bounceIntensity = 1.f;
    float range = 10.f;

    static void Reflect(Reflector<Light>& r);
};

}  // namespace deadeye
