// Ties the sandbox's zoom slider to the view camera: the slider's low end is the widest
// field of view, its high end the narrowest.
#pragma once

#include "platform/camera/Camera.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Slider.h"

namespace deadeye {

template <class T> class Reflector;

class ZoomSliderBinder : public Behaviour {
public:
    Ref<Slider> slider;
    Ref<Camera> view;
    float widestFieldOfView = 60.f;    // degrees
    float narrowestFieldOfView = 8.f;

    // The field of view for a slider position from 0 to 1.
    float FieldOfViewAt(float fraction) const;
    // Applies the slider's present position to the camera.
    void Apply();

    void Start() override;
    void OnDestroy() override;

    static void Reflect(Reflector<ZoomSliderBinder>& r);

private:
    void OnSliderChanged(float value);
};

}  // namespace deadeye
