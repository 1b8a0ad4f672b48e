// The cut-scene sequencer and cameras.
#include "mission/CutSceneManager.h"

#include "platform/camera/Camera.h"
#include "platform/kits/sequencer/PlayableDirector.h"
#include "platform/reflect/Reflector.h"
#include "weapon/SetShown.h"

namespace deadeye {

void CutSceneManager::Reflect(Reflector<CutSceneManager>& r) {
    r.base<Behaviour>();
    r.field("cam", &CutSceneManager::cam).field("Cameras", &CutSceneManager::Cameras);
    r.method("PlayCutSceneForLevel", &CutSceneManager::PlayCutSceneForLevel);
    r.method("StopAllCutScenes", &CutSceneManager::StopAllCutScenes);
}
DEADEYE_REGISTER(CutSceneManager)

// A scene singleton: found on demand, never kept across loads. The director is taken here
// rather than at start, so the mission controller's start can already stop it.
void CutSceneManager::Awake() { director = GetComponent<PlayableDirector>(); }

void CutSceneManager::PlayCutSceneForLevel(int) {
    if (cam) cam->set_enabled(true);
}

void CutSceneManager::StopAllCutScenes() {
    if (director) director->Stop();
    if (cam) cam->set_enabled(false);
    for (const Ref<GameObject>& camera : Cameras) SetShown(camera, false);
}

}  // namespace deadeye
