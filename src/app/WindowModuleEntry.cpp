// The window module's entry point, found by name by the executable that loads the module.
#include <type_traits>

#include "app/WindowModule.h"

extern "C" int deadeye_run_windowed(const deadeye::WindowedOptions* options) {
    static_assert(std::is_same_v<decltype(deadeye_run_windowed), deadeye::WindowModule::EntryPoint>);
    return deadeye::RunWindowed(*options);
}
