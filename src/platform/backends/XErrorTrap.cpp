// X error handler that records the first error instead of exiting.
#include "platform/backends/XErrorTrap.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>

namespace deadeye {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

// Xlib's handlers are process-wide C functions, so the record and the handler the trap
// replaced are too.
std::string firstError;
ErrorHandler previousHandler = nullptr;

int Record(Display* display, XErrorEvent* event) {
    if (firstError.empty()) {
        char text[256] = "";
        XGetErrorText(display, event->error_code, text, sizeof text);
        firstError = std::string(text) + " (request " + std::to_string(event->request_code) + "." +
                     std::to_string(event->minor_code) + ")";
    }
    return 0;
}

}  // namespace

XErrorTrap::XErrorTrap() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    firstError.clear();
    previousHandler = XSetErrorHandler(Record);
    active_ = true;
}

XErrorTrap::~XErrorTrap() {
    if (active_) XSetErrorHandler(previousHandler);
}

std::string XErrorTrap::FirstError(SDL_Window* window) const {
    if (!active_) return "";
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        XSync(info.info.x11.display, False);
    return firstError;
}

}  // namespace deadeye
