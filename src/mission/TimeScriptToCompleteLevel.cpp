// Play starts when this object comes on.
#include "mission/TimeScriptToCompleteLevel.h"

#include "mission/CutSceneManager.h"
#include "mission/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Switching this object on hands the screen over to play: cut scenes are stopped first, then the
// camera is enabled and the level is started. Each step is skipped by itself when its manager or
// camera is absent.
void TimeScriptToCompleteLevel::Reflect(Reflector<TimeScriptToCompleteLevel>& r) {
    r.base<Behaviour>();
    r.field("cam", &TimeScriptToCompleteLevel::cam);
}
DEADEYE_REGISTER(TimeScriptToCompleteLevel)

void TimeScriptToCompleteLevel::OnEnable() {
    if (CutSceneManager* cutScenes = CutSceneManager::Instance()) cutScenes->StopAllCutScenes();
    if (cam) cam->set_enabled(true);
    if (GameManager* game = GameManager::Instance()) game->StartLevel();
}

}  // namespace deadeye
