// The sandbox's log button: each call of Say (wired to a button's click) writes the
// message to the engine log with a running count.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T> class Reflector;

class LogButton : public Behaviour {
public:
    std::string message = "button pressed";

    void Say();
    int presses() const { return presses_; }

    static void Reflect(Reflector<LogButton>& r);

private:
    int presses_ = 0;
};

}  // namespace deadeye
