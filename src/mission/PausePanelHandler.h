// The pause panel: repeats the mission's objective and target while the game is paused.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Text;

class PausePanelHandler : public Behaviour {
public:
    Ref<Text> targetDescription, objective;

    void OnEnable() override;

    static void Reflect(Reflector<PausePanelHandler>& r);
};

}  // namespace deadeye
