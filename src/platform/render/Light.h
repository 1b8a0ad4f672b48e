// A light of the scene. The renderer lights every surface with the first enabled
// directional light (shining along its object's forward axis) plus the ambient light of
// the render settings; other kinds are kept for content but not drawn yet. Cut-scene light
// tracks drive its colour, intensity, bounce intensity and range (world units).
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace deadeye {

template <class T> class Reflector;

enum class LightType : int { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.f;
    float bounceIntensity = 1.f;
    float range = 10.f;

    // Enabled lights on active objects of the current world, in the order they were enabled.
    static std::vector<Light*> active();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Light>& r);
};

}  // namespace deadeye
