// A friendly character who runs from cover to cover: it sets out for its first goal when it
// starts, crouches on arrival, and runs on to the next goal each time the scene tells it to.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Animator;
class NavMeshAgent;
class Transform;

class PartnerManager : public Behaviour {
public:
    Ref<Animator> partnerAnims;            // told to run at start; then the object's own animator
    std::vector<Ref<Transform>> goal;      // the points to run to, in order
    Ref<NavMeshAgent> agent;               // the object's agent, taken at start
    int currentGoal = 0;

    void Start() override;
    void Update() override;

    // Runs on to the next goal; the scene calls it (a goal past the last is ignored).
    void UpdatePosition();

    static void Reflect(Reflector<PartnerManager>& r);

private:
    void SetRunning(bool running) const;
    void SendTo(int goalIndex) const;
};

}  // namespace deadeye
