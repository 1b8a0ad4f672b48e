// Whole-content check on a scratch world.
#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/log/PrintableText.h"

namespace deadeye {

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
    for (const std::string& scene : names) {
        world.scenes().Check(scene, errors);
        ++scenes;
    }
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
