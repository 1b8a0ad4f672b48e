// Forwarding of scene calls to the current world.
#include "platform/content/SceneManager.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/World.h"

namespace deadeye {

// Every call here resolves World::Current() anew and hands the work to that world, so nothing is
// kept between calls.
void SceneManager::LoadScene(const std::string& name) { World::Current().scenes().LoadScene(name); }
void SceneManager::LoadScene(int buildIndex) { World::Current().scenes().LoadScene(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return World::Current().scenes().LoadSceneAsync(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return World::Current().scenes().LoadSceneAsync(buildIndex);
}
const Scene& SceneManager::GetActiveScene() { return World::Current().scenes().activeScene(); }
// Counts the scenes listed in the project, not the loaded ones.
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(World::Current().content().project().scenes().size());
}
// The event belongs to the current world, so a listener added here stays with that world when
// another becomes current.
Event<const Scene&>& SceneManager::sceneLoaded() { return World::Current().scenes().sceneLoaded; }

}  // namespace deadeye
