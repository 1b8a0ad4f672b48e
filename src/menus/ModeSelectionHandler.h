// The mode panel: the four game modes with their locks, the announcement of a newly opened
// mode, and the chosen mode recorded in the progress manager. Choosing a locked mode is
// recorded too; only the Next button is withheld.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class GameObject;

class ModeSelectionHandler : public Behaviour {
public:
    std::vector<Ref<GameObject>> allModes;  // element i is mode i, each with a ModeUIHandler
    Ref<GameObject> nextButton;             // shown while the chosen mode is unlocked
    Ref<GameObject> congrats, congratsZombie, congratsSpecial;

    void OnEnable() override;
    void OnClick(int mode);
    void UpdateUIAccordingToData();
    void SetSelected();

    static void Reflect(Reflector<ModeSelectionHandler>& r);
};

}  // namespace deadeye
