// A full-screen circular wipe over a camera's image. The radius is in screen-relative units:
// 0 shows nothing, 1.2 shows the whole picture.
#pragma once

#include <optional>

#include "platform/camera/ImageEffect.h"
#include "platform/camera/Material.h"

namespace deadeye {

template <class T> class Reflector;

class CameraCircleFade : public ImageEffect {
public:
    // Set from outside (the camera fade helpers). A new wipe starts fully open, so adding
    // one never blanks the view by itself.
    float radius = 1.2f;
    float _radius = -1.f;               // the radius last passed to the material
    std::optional<Material> _mtl;       // created on first use

    void Update() override;
    void OnRenderImage(ImageEffectPass& pass) override;
    const Material& material();

    static void Reflect(Reflector<CameraCircleFade>& r);
};

}  // namespace deadeye
