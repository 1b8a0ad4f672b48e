// The alert relay of a soldier: every bullet the player's rifle fires, hit or miss, is passed
// on as an alert to the behaviours of the soldier that listen to it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/PersistentEvent.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Gun;

class AIAlertSystem : public Behaviour {
public:
    Ref<Gun> gun;                    // the rifle listened to, once found
    PersistentEvent<> bulletFiired;  // raised for every rifle shot
    bool canNotAddEvent = false;     // do not listen to the rifle at all

    void Start() override;
    void OnDisable() override;

    // Looks for the rifle again and listens once it exists; until then retries every 15 ms.
    void AddGun();
    void OnBulletFired();

    static void Reflect(Reflector<AIAlertSystem>& r);

private:
    // Listens to the rifle in the scene; false while there is none.
    bool Listen();

    unsigned long listener_ = 0;  // id of the listener on the rifle's event, 0 when none
};

}  // namespace deadeye
