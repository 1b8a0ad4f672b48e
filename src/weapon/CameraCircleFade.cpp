// Circular wipe: hands the radius to the wipe shader and draws the image through it.
#include "weapon/CameraCircleFade.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

DEADEYE_REGISTER(CameraCircleFade)

void CameraCircleFade::Reflect(Reflector<CameraCircleFade>& r) {
    r.base<Behaviour>();
    r.field("radius", &CameraCircleFade::radius);
}

const Material& CameraCircleFade::material() {
    if (!_mtl) _mtl.emplace("Hidden/Circle");
    return *_mtl;
}

void CameraCircleFade::Update() {
    if (radius == _radius) return;
    material();
    _mtl->SetFloat("_Radius", radius);
    _radius = radius;
}

void CameraCircleFade::OnRenderImage(ImageEffectPass& pass) { pass.Blit(&material()); }

}  // namespace deadeye
