// Asks the front end for a screen size on a given frame after the scene starts, as the game
// does when a mission begins; lets the sandbox try the window at sizes a desktop may force.
#pragma once

#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T> class Reflector;

class ScreenSizeRequest : public Behaviour {
public:
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    int frame = 1;  // frames after the first one to wait

    void Update() override;

    static void Reflect(Reflector<ScreenSizeRequest>& r);

private:
    int framesSeen_ = 0;
};

}  // namespace deadeye
