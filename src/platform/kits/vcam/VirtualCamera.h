// A camera position the real camera can take: its own pose, or one that follows a target
// (keeping an offset in world units) and looks at another. The camera brain gives the real
// camera the pose of the live virtual camera: the enabled one of highest priority.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/vcam/CameraPose.h"

namespace deadeye {

template <class T>
class Reflector;
class World;

class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    Ref<Transform> lookAt;  // aims at this target's position when set
    Ref<Transform> follow;  // stands at this target's position plus followOffset when set
    Vector3 followOffset{0.f};
    float fieldOfView = 60.f;

    CameraPose State() const;
    // Rises each time a camera is enabled: among equal priorities the latest enabled wins.
    unsigned long activationOrder() const { return activationOrder_; }

    // The enabled cameras, active in the scene, of one world.
    static std::vector<VirtualCamera*> Enabled(const World& world);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<VirtualCamera>& r);

private:
    unsigned long activationOrder_ = 0;
};

}  // namespace deadeye
