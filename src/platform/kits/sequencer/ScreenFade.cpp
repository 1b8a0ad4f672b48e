// Finding the world's screen fade.
#include "platform/kits/sequencer/ScreenFade.h"

#include "platform/core/World.h"

namespace deadeye {

ScreenFade& ScreenFade::Get() {
    World& world = World::Current();
    if (auto* fade = world.GetSystem<ScreenFade>()) return *fade;
    return world.AddSystem<ScreenFade>();
}

}  // namespace deadeye
