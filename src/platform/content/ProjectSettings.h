// Project-wide content settings: the scene build list, layer names and tags.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace deadeye {

class LoadContext;

class ProjectSettings {
public:
    ProjectSettings();
    // Reads {"scenes": [...], "layers": {"8": "Enemy"}, "tags": [...]}; errors go to context.
    void Load(const nlohmann::json& value, LoadContext& context);

    const std::vector<std::string>& scenes() const { return scenes_; }
    int SceneIndex(const std::string& name) const;  // -1 when not in the build list
    // -1 for a name no layer has.
    int NameToLayer(const std::string& name) const;
    const std::string& LayerToName(int layer) const;
    bool HasTag(const std::string& tag) const;
    const std::vector<std::string>& tags() const { return tags_; }

private:
    std::vector<std::string> scenes_;
    std::array<std::string, 32> layers_;
    std::vector<std::string> tags_;
};

}  // namespace deadeye
