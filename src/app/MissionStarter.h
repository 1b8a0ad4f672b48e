// The window's way into a mission until the menus exist: the scene "MissionStart" holds
// one of these; when the play command has chosen a mission it selects it and switches to
// the gameplay scene at the end of the first frame.
#pragma once

#include <optional>

#include "app/MissionLaunch.h"
#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T> class Reflector;

class MissionStarter : public Behaviour {
public:
    // The mission the command line asked for; consumed by the first starter that wakes.
    static inline std::optional<MissionChoice> requested;

    void Start() override;

    static void Reflect(Reflector<MissionStarter>& r);
};

}  // namespace deadeye
