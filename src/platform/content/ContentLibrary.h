// The content folder as the engine sees it: project settings, templates and data assets,
// each read once and kept for the life of the world.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/ProjectSettings.h"

namespace deadeye {

class World;
class Object;
class GameObject;
class DataAsset;
class LoadContext;

class ContentLibrary {
public:
    explicit ContentLibrary(World& world);
    ~ContentLibrary();

    // The folder; by default $DEADEYE_CONTENT_DIR, else the source tree's content/.
    const std::filesystem::path& root() const { return root_; }
    static std::filesystem::path DefaultRoot();
    void SetRoot(std::filesystem::path root);

    const ProjectSettings& project();

    // A template's prototype (a dormant tree), read from templates/<name>.json on first use.
    GameObject* Template(const std::string& name, std::vector<std::string>& errors);
    // A data asset read from <path> (relative to the content folder) on first use.
    Object* Asset(const std::string& path, std::vector<std::string>& errors);
    template <class T> T* Asset(const std::string& path);

    // Where a file under the content folder lives; a path that leaves the folder is refused.
    std::optional<std::filesystem::path> FilePath(const std::string& relativePath, std::string& error) const;
    // Reads a JSON file under the content folder; a path that leaves the folder is refused.
    // While a run keeps parsed content, the document is shared with earlier reads of the
    // same bytes (see ParsedJsonCache).
    std::shared_ptr<const nlohmann::json> ReadJson(const std::string& relativePath, std::string& error) const;

    // Lets a load resolve {"template": ...} and {"asset": ...} through this library.
    void InstallResolvers(LoadContext& context);

    // Every file under scenes/, templates/ and data/, for whole-content checks.
    std::vector<std::string> ListFiles(const std::string& folder) const;

private:
    World& world_;
    std::filesystem::path root_;
    std::optional<ProjectSettings> project_;
    std::map<std::string, GameObject*> templates_;
    std::map<std::string, std::unique_ptr<DataAsset>> assets_;
    std::vector<std::string> loading_;  // templates and assets being read, to refuse cycles
};

template <class T>
T* ContentLibrary::Asset(const std::string& path) {
    std::vector<std::string> errors;
    return dynamic_cast<T*>(Asset(path, errors));
}

}  // namespace deadeye
