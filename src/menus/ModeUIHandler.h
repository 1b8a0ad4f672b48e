// One game mode's item on the mode panel: its lock and its selection mark.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class GameObject;

class ModeUIHandler : public Behaviour {
public:
    Ref<GameObject> lockImage, selectedImage;
    Ref<GameObject> lockText, selectionHandler;  // no behaviour
    int modeNumber = 0;

    // Hides the selection mark; shows the lock exactly when the mode is locked.
    void UpdateUI();
    void SetSelected();

    static void Reflect(Reflector<ModeUIHandler>& r);
};

}  // namespace deadeye
