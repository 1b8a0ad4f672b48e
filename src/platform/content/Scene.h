// A loaded scene as game code sees it.
#pragma once

#include <string>

namespace deadeye {

struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool isLoaded() const { return handle != 0; }
};

}  // namespace deadeye
