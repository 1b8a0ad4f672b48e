// Loads scenes from the build list: at the end of a frame, or over several frames in the
// background, never half: a scene with any content error is not loaded at all. Requests
// switch in the order they were made, one per frame; a background load that is held (its
// activation not allowed) holds the ones made after it.
#pragma once

#include <deque>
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
class GameObject;

class SceneDirector {
public:
    explicit SceneDirector(World& world);

    // Queue a switch for the end of this frame. An unknown name is logged and ignored.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // Loads now, replacing the current scene; false with the errors when it cannot. Inside a
    // frame (or a switch) the scene is checked now and switches at the end of the frame, as
    // LoadScene does: the objects whose hooks are running must outlive them.
    bool LoadNow(const std::string& name, std::vector<std::string>& errors);
    // Builds a scene without keeping it, for content checks.
    bool Check(const std::string& name, std::vector<std::string>& errors);
    // The same, letting the check look at the built roots (still dormant) before they go.
    bool Check(const std::string& name, std::vector<std::string>& errors,
               const std::function<void(const std::vector<GameObject*>&)>& inspect);

    const Scene& activeScene() const { return active_; }
    Event<const Scene&> sceneLoaded;

    // The frame loop's last step.
    void ApplyPendingLoad();
    // A load or switch waits for the end of a frame.
    bool loadPending() const { return !requests_.empty(); }

private:
    struct Request {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;  // null for LoadScene and deferred LoadNow
    };
    std::optional<std::string> NameOf(int buildIndex) const;
    void Enqueue(std::string name);
    bool Build(const std::string& name, std::vector<std::string>& errors, std::vector<GameObject*>& roots);
    bool Switch(const std::string& name, std::vector<std::string>& errors);
    void Unload(const std::vector<GameObject*>& kept);

    World& world_;
    Scene active_;
    int nextHandle_ = 1;
    std::deque<Request> requests_;
    bool switching_ = false;
};

}  // namespace deadeye
