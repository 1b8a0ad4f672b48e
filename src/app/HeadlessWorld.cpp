// The world of a headless run.
#include "app/HeadlessWorld.h"

#include <memory>

#include "app/SettingsCommand.h"
#include "platform/content/ContentLibrary.h"
#include "platform/audio/NullAudioMixer.h"
#include "platform/math/Random.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"

namespace deadeye {

// Sets up the world in a fixed order: the seed goes in through the first member's constructor,
// before the world member exists, then come content folder and services, and silent devices only
// on request.
HeadlessWorld::Seeded::Seeded(std::uint64_t seed) { Random::InitState(seed); }

HeadlessWorld::HeadlessWorld(std::uint64_t seed, const std::string& contentDir) : seeded_(seed) {
    // Must precede the services, whose names come from this folder's settings.
    if (!contentDir.empty()) world_.content().SetRoot(contentDir);
    ConnectNamedServices(world_);
}

void HeadlessWorld::UseSilentDevices() {
    world_.AddSystem<NullAudioMixer>();
    world_.AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>());
}

}  // namespace deadeye
