// Keeps X protocol errors from ending the process while the window and its GL context are
// made: Xlib's default handler prints the error and exits with status 1, before the window
// can report that it has no OpenGL and the front end can fall back. Does nothing when SDL
// does not draw through X.
#pragma once

#include <string>

struct SDL_Window;

namespace deadeye {

class XErrorTrap {
public:
    // Catches X errors from now until the trap goes, when the previous handler returns.
    XErrorTrap();
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the X server to answer every request the window's display sent so far,
    // then describes the first error it refused one with; empty when there was none.
    std::string FirstError(SDL_Window* window) const;

private:
    bool active_ = false;
};

}  // namespace deadeye
