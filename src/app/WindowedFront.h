// The windowed front end: the engine's frame loop in an SDL window on the wall clock,
// drawn with OpenGL, heard through SDL audio, played with the mouse, touch and keyboard.
// With a screenshot file it runs a fixed number of frames on a manual clock of 1/60 s per
// frame in a hidden window (the same picture every run), writes the last frame as a PNG
// and quits.
#pragma once

#include <cstdint>
#include <string>

namespace deadeye {

struct WindowedOptions {
    std::string scene = "Sandbox";  // empty: the first scene of the build list
    int width = 1280;   // window size in points
    int height = 720;
    bool fullscreen = false;
    long frames = 0;         // stop after this many frames; 0 runs until the window closes
    std::string screenshot;  // PNG file written after the last frame
    std::uint64_t seed = 1;
    std::string contentDir;  // empty: the default content folder
    // An input script played instead of the mouse and keys; the game quits after its last line.
    std::string script;
    // The file the session is recorded to as an input script.
    std::string record;
};

// Returns the process exit status: 0 done, 2 the scene cannot be loaded or a line of the
// script cannot be read or done ("FILE:LINE: reason" on stderr), 3 no window or no OpenGL
// 3.3, 4 the screenshot or the record cannot be written, 130 or 143 stopped by SIGINT or
// SIGTERM (no screenshot is written then).
int RunWindowed(const WindowedOptions& options);

}  // namespace deadeye
