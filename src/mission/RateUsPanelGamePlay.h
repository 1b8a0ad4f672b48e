// The rating offer after a mission: recorded as shown once it opens, it opens the game's store
// page or is put off.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T> class Reflector;

class RateUsPanelGamePlay : public Behaviour {
public:
    void OnEnable() override;

    void RateUs();
    void Later();

    // The game's page in the platform's app store.
    static std::string StoreLink();

    static void Reflect(Reflector<RateUsPanelGamePlay>& r);
};

}  // namespace deadeye
