// The rules event, parameter and user-property names and values must meet before they are
// recorded: short, starting with a letter, then letters, digits and underscores.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace deadeye {

class AnalyticsNames {
public:
    static constexpr std::size_t kMaxEventName = 40;
    static constexpr std::size_t kMaxParameterName = 40;
    static constexpr std::size_t kMaxUserPropertyName = 24;
    static constexpr std::size_t kMaxParameterText = 100;
    static constexpr std::size_t kMaxUserPropertyValue = 36;
    static constexpr std::size_t kMaxParameters = 25;

    // Empty when `name` is usable, else why not.
    static std::string Problem(std::string_view name, std::size_t maxLength);
};

}  // namespace deadeye
