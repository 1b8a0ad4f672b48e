// Starts play when its object is switched on (by the scene or a cut-scene sequence): ends the
// cut scenes, brings the gameplay camera back and starts the mission.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Camera;

class TimeScriptToCompleteLevel : public Behaviour {
public:
    Ref<Camera> cam;

    void OnEnable() override;

    static void Reflect(Reflector<TimeScriptToCompleteLevel>& r);
};

}  // namespace deadeye
