// A full-screen effect on a camera's object. After the camera has drawn, the renderer
// calls each enabled effect on that object in component order, each feeding the next.
#pragma once

#include "platform/camera/ImageEffectPass.h"
#include "platform/core/Behaviour.h"

namespace deadeye {

class ImageEffect : public Behaviour {
public:
    virtual void OnRenderImage(ImageEffectPass& pass) = 0;
};

}  // namespace deadeye
