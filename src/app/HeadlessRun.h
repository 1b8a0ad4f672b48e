// The headless front end: the engine's frame loop on a manual clock with no window, no
// sound and no network, printing the engine log as a transcript.
#pragma once

#include <cstdint>
#include <string>

namespace deadeye {

struct HeadlessOptions {
    std::string scene = "Startup";  // empty: the first scene of the build list
    long frames = 0;        // stop after this many frames (0: use seconds)
    double seconds = 5;     // or after this much real time of the manual clock
    double frameTime = 1.0 / 60.0;
    std::uint64_t seed = 1;
    bool realtime = false;  // pace frames at wall-clock speed
    bool idleSkip = true;   // frames in which nothing would act pass by on the clocks alone
    std::string contentDir; // empty: the default content folder
    // An input script to play; the run lasts until its last line is done (frames and
    // seconds do not count), each frame frameTime long unless a `frame` line says otherwise.
    std::string script;
};

// Returns the process exit status: 0 done, 2 the scene cannot be loaded or a line of the
// script cannot be read or done ("FILE:LINE: reason" on stderr; a script with lines that
// cannot be read does not run at all), 130 or 143 stopped by SIGINT or SIGTERM after the
// frame it was in.
int RunHeadless(const HeadlessOptions& options);

}  // namespace deadeye
