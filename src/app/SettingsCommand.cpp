// Settings file, overrides and listing for the command line.
#include "app/SettingsCommand.h"

#include <filesystem>
#include <iomanip>
#include <sstream>

#include "platform/app/GameSettings.h"
#include "platform/core/World.h"
#include "platform/http/HttpDispatchSystem.h"
#include "platform/http/HttpTransportModule.h"
#include "platform/log/PrintableText.h"
#include "platform/content/ContentLibrary.h"

namespace deadeye {

// Fills the shared GameSettings, first from the content folder's file and then from the overrides
// in their order, so an override is applied on top of what the file said. The first error ends the
// work with one line on the stream, and assignments made before it stay in place. The other two
// functions only read GameSettings back, one to decide whether the world needs an HTTP client and
// one to print, so they must run after loading to see its result.
bool LoadRunSettings(const std::string& contentDir, const std::vector<std::string>& overrides, std::ostream& errors) {
    const std::filesystem::path folder = contentDir.empty() ? ContentLibrary::DefaultRoot() : std::filesystem::path(contentDir);
    const std::filesystem::path file = folder / GameSettings::kFileName;
    std::string error;
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !GameSettings::Load(file, error)) {
        errors << PrintableText::Of(error) << "\n";
        return false;
    }
    for (const std::string& assignment : overrides) {
        const auto equals = assignment.find('=');
        // Only the first equals sign splits: "a=b=c" sets a to "b=c" and "a=" sets an empty value,
        // while "=b" is refused for its empty key.
        if (equals == std::string::npos || equals == 0) {
            std::ostringstream quoted;
            quoted << std::quoted(assignment);
            errors << "--set takes KEY=VALUE, not " << PrintableText::Of(quoted.str()) << "\n";
            return false;
        }
        if (!GameSettings::Set(assignment.substr(0, equals), assignment.substr(equals + 1), error)) {
            errors << PrintableText::Of(error) << "\n";
            return false;
        }
    }
    return true;
}

void ConnectNamedServices(World& world) {
    for (const char* key : {"remoteConfigUrl", "analyticsUrl", "ipLookupUrl", "countryLookupUrl"})
        if (!GameSettings::Text(key).empty()) {
            // One dispatch system is enough for all the services, so the first address that is not
            // empty ends the search.
            world.AddSystem<HttpDispatchSystem>(HttpTransportModule::LoadOrOffline());
            return;
        }
}

void ListSettings(std::ostream& out) {
    // Quoting escapes quotes and backslashes inside a value, so its end stays recognisable.
    for (const auto& [key, value] : GameSettings::All()) out << key << " = " << std::quoted(value) << "\n";
}

}  // namespace deadeye
