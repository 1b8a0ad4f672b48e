// Whole-content check on a scratch world.
#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "mission/GameManager.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/content/SceneFragment.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/log/PrintableText.h"

namespace deadeye {

namespace {
constexpr const char* kLayoutFolder = "levels";
}

int CheckContent(const std::string& contentDir, std::ostream& out) {
    World world;
    if (!contentDir.empty()) world.content().SetRoot(contentDir);
    ContentLibrary& content = world.content();
    std::vector<std::string> errors;
    Log::BeginCapture();
    const ProjectSettings& project = content.project();
    for (const std::string& line : Log::EndCapture()) errors.push_back(line);
    int scenes = 0, templates = 0, assets = 0;
    // The build list first (a listed scene without a file is an error), then every other
    // scene file, such as scenes started by name only.
    std::vector<std::string> names = project.scenes();
    for (const std::string& file : content.ListFiles("scenes")) {
        const std::string name = std::filesystem::path(file).stem().string();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    // Each mission layout is built among the scene whose mission controller lists it, so its
    // paths into that scene are checked too; a layout that no scene lists is never played.
    const std::vector<std::string> layoutFiles = content.ListFiles(kLayoutFolder);
    std::set<std::string> laidOut;
    bool everySceneBuilt = true;
    for (const std::string& scene : names) {
        const auto checkLayouts = [&](const std::vector<GameObject*>& roots) {
            for (GameObject* root : roots)
                for (GameManager* game : root->GetComponentsInChildren<GameManager>(true))
                    for (const std::string& file : game->missionLayouts) {
                        if (file.empty()) continue;
                        // A file under the folder that is not there is reported by the build.
                        if (!file.starts_with(std::string(kLayoutFolder) + "/") || !file.ends_with(".json")) {
                            errors.push_back("scenes/" + scene + ".json: /: the mission controller lists \"" + file +
                                             "\", which is no layout file under " + kLayoutFolder + "/");
                            continue;
                        }
                        if (GameObject* layout = SceneFragment::Build(world, file, roots, errors))
                            world.DestroyNow({layout});
                        laidOut.insert(file);
                    }
        };
        everySceneBuilt = world.scenes().Check(scene, errors, checkLayouts) && everySceneBuilt;
        ++scenes;
    }
    if (everySceneBuilt)
        for (const std::string& file : layoutFiles)
            if (laidOut.count(file) == 0) errors.push_back(file + ": /: no scene's mission controller lists this layout");
    for (const std::string& file : content.ListFiles("templates")) {
        const std::string name = file.substr(std::string("templates/").size(), file.size() - 15);
        content.Template(name, errors);
        ++templates;
    }
    for (const std::string& file : content.ListFiles("data")) {
        content.Asset(file, errors);
        ++assets;
    }
    for (const std::string& error : errors) out << PrintableText::Of(error) << "\n";
    out << scenes << " scenes, " << templates << " templates, " << assets << " data assets checked: " << errors.size()
        << (errors.size() == 1 ? " error" : " errors") << "\n";
    return static_cast<int>(errors.size());
}

}  // namespace deadeye
