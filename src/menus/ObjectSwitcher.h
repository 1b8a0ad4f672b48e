// A scene's switch of two object lists, called by buttons and by the Play flow: one list to
// show, one to hide.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class GameObject;

class ObjectSwitcher : public Behaviour {
public:
    static inline Ref<ObjectSwitcher> instane;  // the first switcher created in the scene

    std::vector<Ref<GameObject>> enableObjects;
    std::vector<Ref<GameObject>> DisableObjects;

    void Awake() override;
    void ButtonenableObjects();
    void ButtonDisabeleObjects();

    static void Reflect(Reflector<ObjectSwitcher>& r);
};

}  // namespace deadeye
