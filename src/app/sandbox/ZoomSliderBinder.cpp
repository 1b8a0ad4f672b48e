// Zoom slider to field of view.
#include "app/sandbox/ZoomSliderBinder.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

float ZoomSliderBinder::FieldOfViewAt(float fraction) const {
    return Mathf::Lerp(widestFieldOfView, narrowestFieldOfView, fraction);
}

void ZoomSliderBinder::Apply() {
    if (slider && view) view->fieldOfView = FieldOfViewAt(slider->normalizedValue());
}

void ZoomSliderBinder::Start() {
    if (!slider) return;
    slider->onValueChanged.AddListener(this, &ZoomSliderBinder::OnSliderChanged);
    // The listener hears only later changes, so the camera's first field of view is set here.
    Apply();
}

void ZoomSliderBinder::OnDestroy() {
    if (slider) slider->onValueChanged.RemoveListener(this, &ZoomSliderBinder::OnSliderChanged);
}

// The value passed in is ignored, since Apply reads the normalized position itself.
void ZoomSliderBinder::OnSliderChanged(float) { Apply(); }

void ZoomSliderBinder::Reflect(Reflector<ZoomSliderBinder>& r) {
    r.base<Behaviour>();
    r.field("slider", &ZoomSliderBinder::slider).field("view", &ZoomSliderBinder::view);
    r.field("widestFieldOfView", &ZoomSliderBinder::widestFieldOfView);
    r.field("narrowestFieldOfView", &ZoomSliderBinder::narrowestFieldOfView);
}

DEADEYE_REGISTER(ZoomSliderBinder)

}  // namespace deadeye
