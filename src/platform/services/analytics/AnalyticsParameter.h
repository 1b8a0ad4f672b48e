// One named parameter of an analytics event.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace deadeye {

// Pairs a name with a whole number, a decimal number or text, so that mixed parameters fit in one
// list.
struct AnalyticsParameter {
    using Value = std::variant<std::int64_t, double, std::string>;

    AnalyticsParameter(std::string name, std::int64_t value) : name(std::move(name)), value(value) {}
    // Without this overload an int argument would be ambiguous between std::int64_t and double.
    AnalyticsParameter(std::string name, int value) : name(std::move(name)), value(std::int64_t{value}) {}
    AnalyticsParameter(std::string name, double value) : name(std::move(name)), value(value) {}
    AnalyticsParameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
    // `value` must not be null.
    AnalyticsParameter(std::string name, const char* value) : name(std::move(name)), value(std::string(value)) {}

    std::string name;
    Value value;
};

}  // namespace deadeye
