// The cut-scene cameras.
#include "mission/CutSceneManager.h"

#include "platform/camera/Camera.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void CutSceneManager::Reflect(Reflector<CutSceneManager>& r) {
    r.base<Behaviour>();
    r.field("cam", &CutSceneManager::cam).field("Cameras", &CutSceneManager::Cameras);
    r.method("PlayCutSceneForLevel", &CutSceneManager::PlayCutSceneForLevel);
    r.method("StopAllCutScenes", &CutSceneManager::StopAllCutScenes);
}
DEADEYE_REGISTER(CutSceneManager)

void CutSceneManager::Awake() {}
void CutSceneManager::PlayCutSceneForLevel(int) {}
void CutSceneManager::StopAllCutScenes() {}

}  // namespace deadeye
