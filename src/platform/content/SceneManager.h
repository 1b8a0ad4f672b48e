// The scene calls game code makes, on the current world.
#pragma once

#include <memory>
#include <string>

#include "platform/content/AsyncOperation.h"
#include "platform/content/Scene.h"
#include "platform/core/Event.h"

namespace deadeye {

// A static front with no state of its own, so it is never instantiated.
class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static const Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
    // Returned by reference, so callers add and remove listeners on the world's own event, not on
    // a copy.
    static Event<const Scene&>& sceneLoaded();
};

}  // namespace deadeye
