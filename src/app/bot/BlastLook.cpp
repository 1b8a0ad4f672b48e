// The per-look record of blast reaches.
#include "app/bot/BlastLook.h"

namespace deadeye {

const BlastReach& BlastLook::Of(const BarrelExplosionScript& explosive) {
    if (auto found = reaches_.find(&explosive); found != reaches_.end()) return found->second;
    return reaches_.emplace(&explosive, BlastReach(explosive)).first->second;
}

}  // namespace deadeye
