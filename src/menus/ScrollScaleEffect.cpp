// Carousel item scaling.
#include "menus/ScrollScaleEffect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace deadeye {

// Resizes the item in each Update from its horizontal distance to the scroll view's middle.
// Nothing is scaled until StartScaling, queued by Awake for half a second later, sets a flag that
// all items share.
void ScrollScaleEffect::Reflect(Reflector<ScrollScaleEffect>& r) {
    r.base<Behaviour>();
    r.field("Gun", &ScrollScaleEffect::Gun).field("rotation", &ScrollScaleEffect::rotation).field("id", &ScrollScaleEffect::id);
    r.field("m_CenterScale", &ScrollScaleEffect::m_CenterScale).field("m_BorderScale", &ScrollScaleEffect::m_BorderScale);
    r.field("m_ScalingCurve", &ScrollScaleEffect::m_ScalingCurve);
    r.method("StartScaling", &ScrollScaleEffect::StartScaling);
}
DEADEYE_REGISTER(ScrollScaleEffect)

void ScrollScaleEffect::Awake() {
    Invoke("StartScaling", 0.5f, [this] { StartScaling(); });
}

// With the default fields, distance 0 gives 1.2, distance 0.5 gives 0.8 + 0.4 * 0.5 = 1.0, and
// distance 1 gives 0.8.
float ScrollScaleEffect::ScaleAt(float distance) const {
    return m_BorderScale + (m_CenterScale - m_BorderScale) * m_ScalingCurve.Evaluate(distance);
}

void ScrollScaleEffect::Update() {
    if (!isStart) return;
    auto* view = GetComponentInParent<ScrollRect>();
    if (!view) return;
    auto* viewRect = view->GetComponent<RectTransform>();
    const float halfWidth = viewRect ? 0.5f * viewRect->rect().width : 0.f;
    // A missing rectangle or one without width yet leaves the scale untouched and avoids dividing
    // by zero.
    if (halfWidth <= 0.f) return;
    const float distance = std::fabs(transform()->position().x - view->transform()->position().x) / halfWidth;
    const float s = ScaleAt(distance);
    transform()->set_localScale(Vector3(s, s, s));
}

}  // namespace deadeye
