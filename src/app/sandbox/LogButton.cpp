// Log button.
#include "app/sandbox/LogButton.h"

#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Logs the message with this component's own count, raised before it is printed, so the first
// press shows (1).
void LogButton::Say() { Log::Line(message, " (", ++presses_, ")"); }

void LogButton::Reflect(Reflector<LogButton>& r) {
    r.base<Behaviour>();
    r.field("message", &LogButton::message);
    r.method("Say", &LogButton::Say);
}

DEADEYE_REGISTER(LogButton)

}  // namespace deadeye
