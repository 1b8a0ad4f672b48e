// An intro object of the main menu shown on the first visit only, and never once three
// missions are unlocked; its preference key remembers the visit.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class GameObject;

class MainMenuTutorialScript : public Behaviour {
public:
    std::string ID;  // preference key
    Ref<GameObject> Lights, Hero;  // optional; shown when the intro is not

    void Start() override;

    static void Reflect(Reflector<MainMenuTutorialScript>& r);
};

}  // namespace deadeye
