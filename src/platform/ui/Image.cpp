// Image fill and materials.
#include "platform/ui/Image.h"

#include "platform/camera/CompareFunction.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Keeps the fill share within 0..1 and picks the material to draw with: the image's own when set,
// otherwise one shared default.
void Image::set_fillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

const std::shared_ptr<const Material>& Image::defaultMaterial() {
    // Built on the first call and then reused; it is const because images without their own
    // material share it.
    static const std::shared_ptr<const Material> material = [] {
        auto m = std::make_shared<Material>("UI/Default");
        m->SetInt(Material::kDepthTestMode, static_cast<int>(CompareFunction::LessEqual));
        return std::shared_ptr<const Material>(std::move(m));
    }();
    return material;
}

const Material& Image::materialForRendering() const { return material_ ? *material_ : *defaultMaterial(); }

void Image::Reflect(Reflector<Image>& r) {
    r.base<Graphic>();
    r.field("sprite", &Image::sprite).field("type", &Image::type).field("fillMethod", &Image::fillMethod);
    r.field("fillOrigin", &Image::fillOrigin).field("fillClockwise", &Image::fillClockwise);
    // Binds the field itself and so bypasses set_fillAmount; the clamp in fillAmount() still keeps
    // readers within 0..1.
    r.field("fillAmount", &Image::fillAmount_).field("preserveAspect", &Image::preserveAspect);
}

DEADEYE_REGISTER(Image)

}  // namespace deadeye
