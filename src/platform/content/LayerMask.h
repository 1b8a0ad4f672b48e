// Layer numbers and bit masks by layer name, from the project settings.
#pragma once

#include <initializer_list>
#include <string>

namespace deadeye {

class LayerMask {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast": what a ray hits when no mask is given.
    static constexpr unsigned kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr unsigned kEverything = ~0u;

    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static unsigned GetMask(std::initializer_list<std::string> names);
};

}  // namespace deadeye
