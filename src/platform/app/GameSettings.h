// The run's settings: every external address, the ad units and the simulated ad network's
// behaviour, read from one file in the content folder and overridable per run. Until a file is
// loaded every key reads empty, which leaves every service offline.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace deadeye {

class GameSettings {
public:
    static constexpr const char* kFileName = "settings.json";

    // Replaces every setting with those of the file: one JSON object whose members are strings,
    // numbers or booleans. False, with the reason, when the file is missing or malformed; the
    // settings in force then stay.
    static bool Load(const std::filesystem::path& file, std::string& error);
    // Overrides one setting for this run. The key must be one the file names, and the value must
    // be of the same kind (a number for a number, true or false for a boolean).
    static bool Set(const std::string& key, const std::string& value, std::string& error);
    // Back to no settings at all.
    static void Clear();

    // The value as text; empty when the key is not set.
    static std::string Text(const std::string& key);
    // The number, or `fallback` when the key is not set.
    static double Number(const std::string& key, double fallback);

    // How long a request to any outside service may take (serviceTimeoutSeconds).
    static std::chrono::milliseconds ServiceTimeout(std::chrono::milliseconds fallback);

    // Every key with its value as text, in key order.
    static std::map<std::string, std::string> All();

private:
    enum class Kind { Text, Number, Flag };
    struct Entry {
        std::string text;
        Kind kind = Kind::Text;
    };
    static std::map<std::string, Entry>& Entries();
};

}  // namespace deadeye
