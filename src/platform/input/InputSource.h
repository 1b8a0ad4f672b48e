// Where input comes from: a script in tests and the bot, the window's mouse and touch
// screen in the windowed front end. The input system polls it once per frame.
#pragma once

#include "platform/input/InputFrame.h"

namespace deadeye {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Adds what happened since the previous poll to frame.
    virtual void Poll(InputFrame& frame) = 0;
    // True when the next poll is known to add nothing; a live device can never tell.
    virtual bool Silent() const { return false; }
};

}  // namespace deadeye
