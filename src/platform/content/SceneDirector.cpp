// Scene switching: build the new scene dormant, then unload the old one, then wake the new.
#include "platform/content/SceneDirector.h"

#include <algorithm>

#include "platform/content/ContentLibrary.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/reflect/LoadContext.h"

namespace deadeye {

namespace {
// Frames a background load takes before it can switch, so progress is seen to move.
constexpr float kAsyncProgressPerFrame = 0.3f;
// Unload passes for roots that the old scene's OnDestroy hooks keep creating.
constexpr int kMaxUnloadPasses = 8;
}

// Turns load requests into scene switches. LoadScene and LoadSceneAsync check that the scene is in
// the build list and put it in requests_; ApplyPendingLoad later takes the front request and
// passes it to Switch. Switch runs Build, Unload and World::Commit in that order, so a scene that
// fails to build leaves the current one untouched. LoadNow calls Switch directly, except during a
// frame or another switch, when it checks the scene and queues it.
SceneDirector::SceneDirector(World& world) : world_(world) {}

std::optional<std::string> SceneDirector::NameOf(int buildIndex) const {
    const auto& scenes = world_.content().project().scenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) return std::nullopt;
    return scenes[static_cast<std::size_t>(buildIndex)];
}

void SceneDirector::LoadScene(const std::string& name) {
    if (world_.content().project().SceneIndex(name) < 0) {
        Log::Line("Scene '", name, "' couldn't be loaded because it is not in the build list");
        return;
    }
    Enqueue(name);
}

void SceneDirector::LoadScene(int buildIndex) {
    if (auto name = NameOf(buildIndex)) Enqueue(*name);
    else Log::Line("Scene with build index ", buildIndex, " couldn't be loaded because it is not in the build list");
}

std::shared_ptr<AsyncOperation> SceneDirector::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (world_.content().project().SceneIndex(name) < 0) {
        Log::Line("Scene '", name, "' couldn't be loaded because it is not in the build list");
        // This operation is not queued, so ApplyPendingLoad never advances or finishes it; the
        // caller still gets a non-null pointer.
        return operation;
    }
    requests_.push_back({name, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneDirector::LoadSceneAsync(int buildIndex) {
    if (auto name = NameOf(buildIndex)) return LoadSceneAsync(*name);
    Log::Line("Scene with build index ", buildIndex, " couldn't be loaded because it is not in the build list");
    return std::make_shared<AsyncOperation>();
}

// Only the last request is looked at. With a background load of A waiting, LoadScene B then C
// leaves A, C; with B, background A, then C, all three stay.
void SceneDirector::Enqueue(std::string name) {
    // A later switch replaces one still waiting; a background load keeps its place.
    if (!requests_.empty() && !requests_.back().operation) requests_.back().name = std::move(name);
    else requests_.push_back({std::move(name), nullptr});
}

void SceneDirector::ApplyPendingLoad() {
    if (requests_.empty()) return;
    if (const auto& operation = requests_.front().operation) {
        // From a progress of 0, three calls give 0.3, 0.6 and 0.9, and the fourth can switch.
        // Progress stays at 0.9 while activation is not allowed, and the return keeps this request
        // at the front, blocking those behind it.
        if (operation->progress_ < 0.9f) {
            operation->progress_ = std::min(0.9f, operation->progress_ + kAsyncProgressPerFrame);
            return;
        }
        if (!operation->allowSceneActivation) return;
    }
    // Taken off the queue before Switch, whose hooks may call LoadScene: Enqueue could otherwise
    // rename the request being served, and the pop would then lose the new one.
    const Request request = std::move(requests_.front());
    requests_.pop_front();
    std::vector<std::string> errors;
    if (!Switch(request.name, errors))
        for (const std::string& e : errors) Log::Write(e);
    // Reached after a failed switch too, so done_ says that the attempt is over, not that the
    // scene loaded.
    if (request.operation) {
        request.operation->progress_ = 1.f;
        request.operation->done_ = true;
    }
}

// Creates the objects in the live world beside the current scene. On failure they are destroyed
// again, roots is left empty and the messages are appended to errors.
bool SceneDirector::Build(const std::string& name, std::vector<std::string>& errors, std::vector<GameObject*>& roots) {
    ContentLibrary& content = world_.content();
    const std::string file = "scenes/" + name + ".json";
    std::string error;
    auto json = content.ReadJson(file, error);
    if (!json) {
        errors.push_back(error);
        return false;
    }
    LoadContext context(file);
    if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array()) {
        context.Error("a scene needs an \"objects\" array");
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        return false;
    }
    ObjectBuilder builder(world_, content, context);
    context.resolvePath = [&builder](const std::string& path, std::string& e) -> GameObject* {
        // "Root/Arm/Hand" looks for a root named "Root", then "Arm/Hand" below it. If that root
        // lacks the rest, the search goes on to the next root of the same name.
        const auto slash = path.find('/');
        const std::string head = path.substr(0, slash);
        for (GameObject* root : builder.built()) {
            if (root->name() != head) continue;
            if (slash == std::string::npos) return root;
            if (Transform* found = root->transform()->Find(path.substr(slash + 1))) return found->gameObject();
        }
        e = "no object \"" + path + "\" in the scene";
        return nullptr;
    };
    content.InstallResolvers(context);
    for (const auto& [key, value] : json->items())
        if (key != "objects") {
            LoadContext::Scope scope(context, key);
            // An error like any other, so a misspelt member stops the whole scene from loading.
            context.Error("unknown member \"" + key + "\" of a scene");
        }
    {
        LoadContext::Scope scope(context, "objects");
        const auto& objects = (*json)["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            LoadContext::Scope item(context, i);
            builder.Build(objects[i], nullptr);
        }
    }
    // Runs after the loop has built every root, so a path resolved here can name an object further
    // down the file.
    context.RunDeferred();
    roots = builder.built();
    if (!context.ok()) {
        world_.DestroyNow(roots);
        roots.clear();
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        return false;
    }
    return true;
}

bool SceneDirector::Check(const std::string& name, std::vector<std::string>& errors) {
    return Check(name, errors, [](const std::vector<GameObject*>&) {});
}

bool SceneDirector::Check(const std::string& name, std::vector<std::string>& errors,
                          const std::function<void(const std::vector<GameObject*>&)>& inspect) {
    std::vector<GameObject*> roots;
    if (!Build(name, errors, roots)) return false;
    // The roots are destroyed right after this call, so inspect must not keep the pointers. It is
    // not called when the build fails.
    inspect(roots);
    world_.DestroyNow(roots);
    return true;
}

bool SceneDirector::LoadNow(const std::string& name, std::vector<std::string>& errors) {
    // True here means checked and queued: activeScene is still the old one, and the scene is built
    // a second time when its turn comes.
    if (world_.inFrame() || switching_) {
        if (!Check(name, errors)) return false;
        Enqueue(name);
        return true;
    }
    return Switch(name, errors);
}

bool SceneDirector::Switch(const std::string& name, std::vector<std::string>& errors) {
    std::vector<GameObject*> roots;
    if (!Build(name, errors, roots)) return false;
    // From here until the sceneLoaded handlers return, hooks run that may call LoadNow; the flag
    // makes it queue instead of starting a switch inside this one.
    switching_ = true;
    // The new roots are already in the world, so they are passed as the ones to keep. active_
    // changes only afterwards, so the old scene's hooks still see their own scene as active.
    Unload(roots);
    active_ = Scene{name, world_.content().project().SceneIndex(name), nextHandle_++};
    world_.set_activeSceneHandle(active_.handle);
    for (GameObject* root : roots) {
        std::vector<GameObject*> tree{root};
        // Walks the tree by index because push_back may reallocate the vector, which would
        // invalidate iterators. Children need the handle as much as their root.
        for (std::size_t i = 0; i < tree.size(); ++i) {
            tree[i]->scene_ = active_.handle;
            for (Transform* child : tree[i]->transform()->children()) tree.push_back(child->gameObject());
        }
    }
    // Hooks run by Unload can destroy a new root, and a dead one must not reach Commit.
    std::erase_if(roots, [](GameObject* root) { return !root->IsAlive(); });
    world_.Commit(roots);
    sceneLoaded.Invoke(active_);
    switching_ = false;
    return true;
}

void SceneDirector::Unload(const std::vector<GameObject*>& kept) {
    // Roots created by the old scene's OnDisable/OnDestroy belong to it and go with it.
    for (int pass = 0;; ++pass) {
        std::vector<GameObject*> unloaded;
        for (GameObject* root : world_.RootObjects())
            if (!root->dontDestroyOnLoad_ && std::find(kept.begin(), kept.end(), root) == kept.end())
                unloaded.push_back(root);
        if (unloaded.empty()) return;
        // Passes 0 to 7 each destroy what they find; if roots still remain at pass 8, the loop
        // gives up, so hooks that keep spawning cannot hang the switch.
        if (pass == kMaxUnloadPasses) {
            Log::Line("Scene unload: the old scene's OnDestroy hooks keep creating objects; ", unloaded.size(),
                      " are left in the new scene");
            return;
        }
        world_.DestroyNow(unloaded);
    }
}

}  // namespace deadeye
