// One configuration value as text, with where it came from, read as the type the caller needs.
#pragma once

#include <cstdint>
#include <string>

namespace deadeye {

enum class ConfigValueSource : std::int32_t {
    Static = 0,   // the key has neither a fetched value nor a default: empty text
    Default = 1,  // the default set in the game
    Remote = 2,   // fetched from the server and activated
};

class ConfigValue {
public:
    ConfigValue() = default;
    // Defaults are written as values of their own type: {"AdDelay", 40}, {"MainMenuByPassToggle", true}.
    ConfigValue(bool value) : text_(value ? "true" : "false") {}
    ConfigValue(int value) : text_(std::to_string(value)) {}
    ConfigValue(long long value) : text_(std::to_string(value)) {}
    ConfigValue(double value);
    ConfigValue(const char* value) : text_(value ? value : "") {}
    ConfigValue(std::string value) : text_(std::move(value)) {}

    static ConfigValue FromText(std::string text, ConfigValueSource source);

    const std::string& AsString() const { return text_; }
    // "true", "1", "yes", "on" and their capitalisations are true; anything else is false.
    bool AsBool() const;
    // A whole number, or a decimal number cut towards zero; 0 for text that is neither or out of range.
    long long AsLong() const;
    // 0 for text that is not a finite number.
    double AsDouble() const;
    ConfigValueSource source() const { return source_; }

private:
    std::string text_;
    ConfigValueSource source_ = ConfigValueSource::Static;
};

}  // namespace deadeye
