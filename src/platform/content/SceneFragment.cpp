// Building a scene fragment among the objects already in the world.
#include "platform/content/SceneFragment.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/LoadContext.h"

namespace deadeye {

namespace {

// "Root/Child/..." among the given roots; the first root of that name that holds the rest.
GameObject* FindAmong(const std::vector<GameObject*>& roots, const std::string& path) {
    // For "Base/Gate/Lamp" the head is "Base" and the rest "Gate/Lamp". Without a slash, find
    // gives npos and substr returns the whole path as the head.
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (GameObject* root : roots) {
        // Null entries are skipped, so a list of surroundings may contain them.
        if (root == nullptr || root->name() != head) continue;
        if (slash == std::string::npos) return root;
        if (Transform* found = root->transform()->Find(path.substr(slash + 1))) return found->gameObject();
    }
    return nullptr;
}

}  // namespace

// Adds one object tree to the running world without unloading anything or committing the result;
// waking it is left to the caller. Messages are appended to errors, keeping those already there.
GameObject* SceneFragment::Build(World& world, const std::string& file, const std::vector<GameObject*>& surroundings,
                                 std::vector<std::string>& errors) {
    ContentLibrary& content = world.content();
    std::string error;
    auto json = content.ReadJson(file, error);
    if (!json) {
        errors.push_back(error);
        return nullptr;
    }
    LoadContext context(file);
    ObjectBuilder builder(world, content, context);
    // Both captures are references, so this resolver is usable only while Build runs.
    context.resolvePath = [&builder, &surroundings](const std::string& path, std::string& e) -> GameObject* {
        // The fragment's own objects hide same-named objects around it.
        if (GameObject* own = FindAmong(builder.built(), path)) return own;
        if (GameObject* around = FindAmong(surroundings, path)) return around;
        e = "no object \"" + path + "\" in the fragment or the scene around it";
        return nullptr;
    };
    content.InstallResolvers(context);
    GameObject* root = builder.Build(*json, nullptr);
    // Runs once the whole tree exists, so a path can name any object in the fragment.
    context.RunDeferred();
    if (!context.ok() || root == nullptr) {
        // One error anywhere discards the whole tree, while the surrounding objects stay.
        world.DestroyNow(builder.built());
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        return nullptr;
    }
    return root;
}

}  // namespace deadeye
