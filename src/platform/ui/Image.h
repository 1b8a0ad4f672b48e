// A sprite or a flat colour in a rectangle; a filled image shows only part of itself
// (progress bars, health bars, radial timers).
#pragma once

#include <memory>
#include <string>

#include "platform/camera/Material.h"
#include "platform/kits/tween/FillAmountTarget.h"
#include "platform/ui/Graphic.h"

namespace deadeye {

template <class T> class Reflector;

enum class ImageType : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic, public FillAmountTarget {
public:
    std::string sprite;  // sprite name; empty draws the colour alone
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // which edge or corner the fill grows from
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Share of a filled image shown, 0..1.
    float fillAmount() const override { return Mathf::Clamp01(fillAmount_); }
    void set_fillAmount(float amount) override;

    // The material set on this image, or null when it draws with the default one.
    const std::shared_ptr<const Material>& material() const { return material_; }
    void set_material(std::shared_ptr<const Material> material) { material_ = std::move(material); }
    // What the renderer uses: the image's own material or the shared interface default.
    const Material& materialForRendering() const;
    // The interface default: shader "UI/Default", depth test LessEqual.
    static const std::shared_ptr<const Material>& defaultMaterial();

    static void Reflect(Reflector<Image>& r);

private:
    float fillAmount_ = 1.f;
    std::shared_ptr<const Material> material_;
};

}  // namespace deadeye
