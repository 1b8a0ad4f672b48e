// Text conversions of configuration values.
#include "platform/services/remoteconfig/ConfigValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace deadeye {

namespace {

// Reads configuration text as a bool, whole number or decimal, ignoring surrounding whitespace and
// giving false or 0 when the text does not fit.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// The shortest text that reads back as the same double.
ConfigValue::ConfigValue(double value) : text_(nlohmann::json(value).dump()) {}

// The constructors leave the source at Static, so values read from a configuration get theirs
// here.
ConfigValue ConfigValue::FromText(std::string text, ConfigValueSource source) {
    ConfigValue value(std::move(text));
    value.source_ = source;
    return value;
}

bool ConfigValue::AsBool() const {
    std::string lower = Trimmed(text_);
    // std::tolower is undefined for negative char values, hence the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "true" || lower == "1" || lower == "yes" || lower == "on";
}

long long ConfigValue::AsLong() const {
    const std::string text = Trimmed(text_);
    long long whole = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    // Whole numbers are read directly, as a double loses digits above 2^53. "3.9" stops at the
    // point, falls through to AsDouble() and gives 3.
    if (error == std::errc() && end == text.data() + text.size()) return whole;
    const double number = AsDouble();
    constexpr double kLimit = 9.2e18;  // inside the range of long long
    // Casting a double outside the range is undefined, so "1e30" gives 0.
    return std::abs(number) < kLimit ? static_cast<long long>(number) : 0;
}

double ConfigValue::AsDouble() const {
    const std::string text = Trimmed(text_);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Rejects trailing text such as "12abc", and also "inf" and "nan", which from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return 0;
    return number;
}

}  // namespace deadeye
