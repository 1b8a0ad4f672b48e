// The window front end as a module of its own, loaded only when the game plays in a window, so
// that headless runs and tools start without the window's, audio's and network's libraries.
#pragma once

#include "app/WindowedFront.h"

namespace deadeye {

class WindowModule {
public:
    // The module's file, looked for beside the executable.
    static constexpr const char* kFileName = "libdeadeye_window.so";
    // Its one entry point, of type EntryPoint.
    static constexpr const char* kEntryPointName = "deadeye_run_windowed";
    using EntryPoint = int(const WindowedOptions*);

    // Loads the module and plays in a window (see RunWindowed for the exit statuses). A module
    // that is missing or cannot load is a window that cannot open: the error is logged and the
    // status is ExitStatus::kNoWindow.
    static int Play(const WindowedOptions& options);
};

}  // namespace deadeye
