// Settings file, overrides and listing for the command line.
#include "app/SettingsCommand.h"

#include <filesystem>
#include <iomanip>

#include "platform/app/GameSettings.h"
#include "platform/backends/CurlHttpTransport.h"
#include "platform/core/World.h"
#include "platform/http/HttpDispatchSystem.h"
#include "platform/content/ContentLibrary.h"

namespace deadeye {

bool LoadRunSettings(const std::string& contentDir, const std::vector<std::string>& overrides, std::ostream& errors) {
    const std::filesystem::path folder = contentDir.empty() ? ContentLibrary::DefaultRoot() : std::filesystem::path(contentDir);
    const std::filesystem::path file = folder / GameSettings::kFileName;
    std::string error;
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !GameSettings::Load(file, error)) {
        errors << error << "\n";
        return false;
    }
    for (const std::string& assignment : overrides) {
        const auto equals = assignment.find('=');
        if (equals == std::string::npos || equals == 0) {
            errors << "--set takes KEY=VALUE, not " << std::quoted(assignment) << "\n";
            return false;
        }
        if (!GameSettings::Set(assignment.substr(0, equals), assignment.substr(equals + 1), error)) {
            errors << error << "\n";
            return false;
        }
    }
    return true;
}

void ConnectNamedServices(World& world) {
    for (const char* key : {"remoteConfigUrl", "analyticsUrl", "ipLookupUrl", "countryLookupUrl"})
        if (!GameSettings::Text(key).empty()) {
            world.AddSystem<HttpDispatchSystem>(std::make_shared<CurlHttpTransport>());
            return;
        }
}

void ListSettings(std::ostream& out) {
    for (const auto& [key, value] : GameSettings::All()) out << key << " = " << std::quoted(value) << "\n";
}

}  // namespace deadeye
