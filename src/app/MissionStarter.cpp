// Selecting the requested mission and switching to the gameplay scene.
#include "app/MissionStarter.h"

#include <string>
#include <vector>

#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// When started, takes the mission left in the static request, selects it and asks for the gameplay
// scene; with no request it does nothing, and a failed selection is logged without changing scene.
void MissionStarter::Reflect(Reflector<MissionStarter>& r) { r.base<Behaviour>(); }
DEADEYE_REGISTER(MissionStarter)

void MissionStarter::Start() {
    if (!requested) return;
    const MissionChoice choice = *requested;
    // Cleared before the selection is tried, so a failed request is not repeated by another
    // starter.
    requested.reset();
    std::vector<std::string> errors;
    if (SelectMission(gameObject()->world(), choice, errors) != LaunchStatus::Started) {
        for (const std::string& e : errors) Log::Write(e);
        return;
    }
    SceneManager::LoadScene("GamePlay");
}

}  // namespace deadeye
