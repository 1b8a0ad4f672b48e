// Build list, layers and tags, with the engine's built-in layers and tags as defaults.
#include "platform/content/ProjectSettings.h"

#include <algorithm>

#include "platform/reflect/LoadContext.h"

namespace deadeye {

// Holds the scene build list, the 32 layer names and the tags, filled with defaults here so
// lookups work before any Load. Load treats each section differently: scenes replaces the list,
// layers overwrites single slots, and tags adds only what is missing. A section absent from the
// JSON keeps its current values. The lookups search these same members in order, so a scene's
// position in the list is its build index.
ProjectSettings::ProjectSettings()
    : scenes_{"Startup", "MainMenu", "GamePlay"},
      tags_{"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"} {
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[4] = "Water";
    layers_[5] = "UI";
}

// A section of the wrong type ends the load there: sections before it stay applied and later ones
// are not read. A bad entry inside a section is reported and skipped.
void ProjectSettings::Load(const nlohmann::json& value, LoadContext& context) {
    if (!value.is_object()) return context.Error("expected an object");
    if (value.contains("scenes")) {
        LoadContext::Scope scope(context, "scenes");
        const auto& scenes = value["scenes"];
        if (!scenes.is_array()) return context.Error("expected an array of scene names");
        // Cleared only after the type check, so a malformed value keeps the old list. Skipped
        // entries take no index: ["A", 5, "B"] puts B at 1.
        scenes_.clear();
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            LoadContext::Scope item(context, i);
            if (scenes[i].is_string()) scenes_.push_back(scenes[i].get<std::string>());
            else context.Error("expected a scene name");
        }
    }
    if (value.contains("layers")) {
        LoadContext::Scope scope(context, "layers");
        if (!value["layers"].is_object()) return context.Error("expected an object of layer numbers to names");
        for (const auto& [key, name] : value["layers"].items()) {
            LoadContext::Scope item(context, key);
            int index = -1;
            try {
                // stoi throws for text that is no number or overflows an int; index then stays -1
                // and fails the range check below.
                index = std::stoi(key);
            } catch (const std::exception&) {
            }
            if (index < 0 || index > 31 || !name.is_string()) context.Error("expected a layer number 0-31 with a name");
            else layers_[static_cast<std::size_t>(index)] = name.get<std::string>();
        }
    }
    if (value.contains("tags")) {
        LoadContext::Scope scope(context, "tags");
        if (!value["tags"].is_array()) return context.Error("expected an array of tags");
        const auto& tags = value["tags"];
        for (std::size_t i = 0; i < tags.size(); ++i) {
            LoadContext::Scope item(context, i);
            if (!tags[i].is_string()) context.Error("expected a tag name");
            else if (!HasTag(tags[i].get<std::string>())) tags_.push_back(tags[i].get<std::string>());
        }
    }
}

int ProjectSettings::SceneIndex(const std::string& name) const {
    auto it = std::find(scenes_.begin(), scenes_.end(), name);
    return it == scenes_.end() ? -1 : static_cast<int>(it - scenes_.begin());
}

int ProjectSettings::NameToLayer(const std::string& name) const {
    // Unnamed slots hold empty strings, so without the empty check "" would match slot 3 of the
    // defaults. The lowest slot wins when names repeat.
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (!name.empty() && layers_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? layers_[static_cast<std::size_t>(layer)] : none;
}

bool ProjectSettings::HasTag(const std::string& tag) const { return std::find(tags_.begin(), tags_.end(), tag) != tags_.end(); }

}  // namespace deadeye
