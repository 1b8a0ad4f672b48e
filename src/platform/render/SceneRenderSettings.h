// A scene's lighting and fog as content, with the render settings' defaults: when enabled
// it writes its values into the render settings, so a scene carries its own atmosphere and
// a newly loaded scene does not keep the previous scene's fog.
#pragma once

#include "platform/camera/RenderSettings.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace deadeye {

template <class T> class Reflector;

class SceneRenderSettings : public Behaviour {
public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.f;
    float fogEndDistance = 300.f;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.f};

    void OnEnable() override;
    // Writes the values again, after a change made at run time.
    void Apply() const;

    static void Reflect(Reflector<SceneRenderSettings>& r);
};

}  // namespace deadeye
