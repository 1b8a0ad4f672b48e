// Sits on a mission's root object: when the root comes on it picks the auto-aim target,
// optionally fails the mission when an enemy finishes its path, optionally switches the
// enemies on one after another, and forwards the start of play to its own event.
#pragma once

#include <vector>

#include "data/GamePlayLevelsData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/PersistentEvent.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class LevelHandlerGamePlay : public Behaviour {
public:
    std::vector<Ref<GameObject>> enemies;   // in activation order
    std::vector<Ref<GameObject>> partners;  // friendly characters
    std::vector<Ref<GameObject>> helpers;
    bool enableOneAfterOther = false;
    int totalEnemies = 0;                   // the designer's count; the mission data decides the kills
    PersistentEvent<> gameStartAction;      // raised when play starts
    // Where the player stands and how the mission starts, for a root read from a layout file:
    // the mission controller takes it as the mission's entry when it loads the layout.
    GamePlayLevelsData levelData;

    void OnEnable() override;
    void OnDisable() override;

    void GameStarted();
    void LevelFail();
    void DoSomething();

    static void Reflect(Reflector<LevelHandlerGamePlay>& r);

private:
    Routine ActivateOneAfterOther();
    void PickAutoAimTarget(int level);

    bool useEvent = false;  // also joins the start of play with the idle DoSomething
    bool addLevelFailEventOnPathComplet = false;
    float delay = 0.5f;  // seconds, upper bound of the pause between two activations
};

}  // namespace deadeye
