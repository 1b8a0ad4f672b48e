// Drives a character through a designer list of actions, one after the other: the current
// action runs every frame when it asks for that, and each completion starts the next.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class PathContainer;
class PathMover;
class PlugableAction;

class StateController : public Behaviour {
public:
    std::vector<Ref<PlugableAction>> action;
    Ref<GameObject> targetToShoot;
    int totalLengthOfTheActions = 0;  // the length of action, taken before the first frame
    std::vector<Ref<PathContainer>> wayPointsReference;
    int currentTask = 0;              // index into action
    Ref<PathMover> move;              // the character's mover; the one on this object by default

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Runs the current action if it is one that runs every frame.
    void DoAction();
    // Moves on to the next action and runs it; after the last one nothing more happens.
    void OnActionComplete();
    void SetAttackTargetReference(GameObject* target);
    bool IsAlive() const { return true; }

    static void Reflect(Reflector<StateController>& r);

private:
    PlugableAction* Current() const;
};

}  // namespace deadeye
