// One line of an input script, read and checked: what to do, on what, with which numbers.
#pragma once

#include <string>
#include <vector>

#include "platform/input/InputFrame.h"

namespace deadeye {

struct InputScriptCommand {
    enum class Kind {
        Wait,          // wait SECONDS
        Click,         // click TARGET
        Swipe,         // swipe DX DY
        Slider,        // slider TARGET VALUE
        Fire,          // fire
        UntilActive,   // until-active TARGET [SECONDS]
        ExpectActive,  // expect-active TARGET
        ExpectPref,    // expect-pref KEY VALUE
        Bot,           // bot
        Pointer,       // pointer down|move|up ID X Y, pointer cancel ID
        Wheel,         // wheel X Y STEPS
        Frame,         // frame [SECONDS]
        Screen,        // screen WIDTH HEIGHT
    };
    Kind kind = Kind::Wait;
    int line = 0;           // from 1
    std::string written;    // the line without its comment, for transcripts
    std::string target;     // a scene path, or with `label` the text of a button
    bool label = false;
    std::string key, value;  // expect-pref
    PointerInput::Phase phase = PointerInput::Phase::Down;
    int pointerId = 0;
    // In the order the line gives them: seconds, deltas, a slider value, a position and
    // wheel steps, or a screen size. A frame without seconds and an until-active without a
    // limit have none.
    std::vector<double> numbers;
};

}  // namespace deadeye
