// Loads scenes from the build list: at the end of a frame, or over several frames in the
// background, never half: a scene with any content error is not loaded at all.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/AsyncOperation.h"
#include "platform/content/Scene.h"
#include "platform/core/Event.h"

namespace deadeye {

class World;

class SceneDirector {
public:
    explicit SceneDirector(World& world);

    // Queue a switch for the end of this frame. An unknown name is logged and ignored.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // Loads now, replacing the current scene; false with the errors when it cannot.
    bool LoadNow(const std::string& name, std::vector<std::string>& errors);
    // Builds a scene without keeping it, for content checks.
    bool Check(const std::string& name, std::vector<std::string>& errors);
    // The same, letting the check look at the built roots (still dormant) before they go.
    bool Check(const std::string& name, std::vector<std::string>& errors,
               const std::function<void(const std::vector<class GameObject*>&)>& inspect);

    const Scene& activeScene() const { return active_; }
    Event<const Scene&> sceneLoaded;

    // The frame loop's last step.
    void ApplyPendingLoad();

private:
    std::optional<std::string> NameOf(int buildIndex) const;
    bool Build(const std::string& name, std::vector<std::string>& errors, std::vector<class GameObject*>& roots);

    World& world_;
    Scene active_;
    int nextHandle_ = 1;
    std::optional<std::string> pending_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
};

}  // namespace deadeye
