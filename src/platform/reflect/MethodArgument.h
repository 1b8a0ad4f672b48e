// The single argument a designer-wired call may carry.
#pragma once

#include <string>
#include <variant>

namespace deadeye {

class Object;

// None, a flag, a whole number, a number, a text or an engine object.
using MethodArgument = std::variant<std::monostate, bool, int, float, std::string, Object*>;

}  // namespace deadeye
