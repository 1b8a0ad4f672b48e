// Layer lookups against the current world's project settings.
#include "platform/content/LayerMask.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"

namespace deadeye {

// Answers layer questions from the current world's project settings, which are fetched on each
// call.
int LayerMask::NameToLayer(const std::string& name) { return World::Current().content().project().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return World::Current().content().project().LayerToName(layer); }

unsigned LayerMask::GetMask(std::initializer_list<std::string> names) {
    unsigned mask = 0;
    // Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
    for (const std::string& name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

}  // namespace deadeye
