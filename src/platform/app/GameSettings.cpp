// Loading, overriding and reading the run's settings.
#include "platform/app/GameSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace deadeye {

namespace {

// Settings files are a handful of lines; anything far larger is not one.
constexpr std::uintmax_t kLargestFile = 1 << 20;

// Holds the settings as text tagged with a kind, in one map shared by the whole process. Load
// fills a fresh map and swaps it in only when the entire file is good; Set then changes the text
// of keys that Load created, holding each value to its key's kind. Readers go through Text, and
// Number parses that text again on each call, so a loaded value and an override take the same
// path.
bool ParseNumber(const std::string& text, double& number) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // The whole text must be consumed, so "12ms" fails, as does " 12", because from_chars skips no
    // leading space. It does accept "inf" and "nan", which isfinite rejects.
    return !text.empty() && error == std::errc() && stop == end && std::isfinite(number);
}

}  // namespace

std::map<std::string, GameSettings::Entry>& GameSettings::Entries() {
    static std::map<std::string, Entry> entries;
    return entries;
}

bool GameSettings::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read the settings file " + file.string() + ": " + ec.message();
        return false;
    }
    // Checked before reading, so an oversized file is never pulled into memory; exactly 1048576
    // bytes still passes.
    if (size > kLargestFile) {
        error = "the settings file " + file.string() + " is larger than " + std::to_string(kLargestFile) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream body;
    body << in.rdbuf();
    // The false argument turns off exceptions: bad JSON comes back as a discarded value, tested
    // next.
    const nlohmann::json document = nlohmann::json::parse(body.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "the settings file " + file.string() + " is not a JSON object";
        return false;
    }
    // Collected apart from the live settings, so a bad member halfway through leaves those
    // untouched. The final move replaces the whole map, which also drops earlier overrides made
    // with Set.
    std::map<std::string, Entry> loaded;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) loaded[key] = {value.get<std::string>(), Kind::Text};
        else if (value.is_boolean()) loaded[key] = {value.get<bool>() ? "true" : "false", Kind::Flag};
        else if (value.is_number()) loaded[key] = {value.dump(), Kind::Number};
        else {
            // Reached for null, arrays and nested objects; dumping the key through JSON quotes and
            // escapes it in the message.
            error = "the setting " + nlohmann::json(key).dump() + " in " + file.string() + " is not a string, number or boolean";
            return false;
        }
    }
    Entries() = std::move(loaded);
    return true;
}

bool GameSettings::Set(const std::string& key, const std::string& value, std::string& error) {
    auto found = Entries().find(key);
    if (found == Entries().end()) {
        error = "no setting " + nlohmann::json(key).dump() + " (see `deadeye settings`)";
        return false;
    }
    double number = 0;
    if (found->second.kind == Kind::Number && !ParseNumber(value, number)) {
        error = "the setting " + key + " takes a number, not " + nlohmann::json(value).dump();
        return false;
    }
    if (found->second.kind == Kind::Flag && value != "true" && value != "false") {
        error = "the setting " + key + " takes true or false, not " + nlohmann::json(value).dump();
        return false;
    }
    // The text is kept as given, not normalised: "1e1" stays "1e1" and Number reads it as 10. The
    // kind never changes here.
    found->second.text = value;
    return true;
}

void GameSettings::Clear() { Entries().clear(); }

std::string GameSettings::Text(const std::string& key) {
    auto found = Entries().find(key);
    return found == Entries().end() ? std::string() : found->second.text;
}

double GameSettings::Number(const std::string& key, double fallback) {
    double number = 0;
    // An unset key yields empty text, which does not parse, so it shares the fallback with text
    // that is not a number.
    return ParseNumber(Text(key), number) ? number : fallback;
}

std::chrono::milliseconds GameSettings::ServiceTimeout(std::chrono::milliseconds fallback) {
    const double seconds = Number("serviceTimeoutSeconds", -1);
    // The -1 default lands here too, so an unset, zero or negative setting all give the fallback.
    if (seconds <= 0) return fallback;
    // Capped at one hour before the conversion, which keeps the cast in range: 2.5 gives 2500 ms
    // and 7200 gives 3600000 ms.
    return std::chrono::milliseconds(static_cast<long long>(std::min(seconds, 3600.0) * 1000));
}

std::map<std::string, std::string> GameSettings::All() {
    std::map<std::string, std::string> all;
    for (const auto& [key, entry] : Entries()) all[key] = entry.text;
    return all;
}

}  // namespace deadeye
