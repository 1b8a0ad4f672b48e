// Sits on the real camera and, after every Update, gives it the pose of the live virtual
// camera: the highest priority among the enabled ones, the latest enabled among equals.
// A switch between cameras is a cut, or a blend over blendTime seconds of real time (so
// blends run on while the game is frozen).
#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/vcam/VirtualCamera.h"

namespace deadeye {

class CameraBrain : public Behaviour {
public:
    Ref<Transform> driven;  // the transform the brain moves; its own when unset
    float blendTime = 0.f;
    // Hands the field of view to the real camera; unset, only the transform is driven.
    std::function<void(float)> setFieldOfView;

    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }

    void LateUpdate() override;
    // The live camera stays live, no blend runs, and its pose is the one last given, which
    // the driven transform still holds: LateUpdate would hand over the same pose again.
    bool AtRest() const override;

    static void Reflect(Reflector<CameraBrain>& r);

private:
    VirtualCamera* PickLive() const;
    Transform* Driven() const;
    void Apply(const CameraPose& pose);

    Ref<VirtualCamera> live_;
    CameraPose lastPose_;
    bool hasPose_ = false;
    CameraPose blendFrom_;
    float blendElapsed_ = 0.f;
    bool blending_ = false;
};

}  // namespace deadeye
