// Depth-test comparisons a material can ask of the renderer; values are stored in content.
#pragma once

namespace deadeye {

enum class CompareFunction : int {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

}  // namespace deadeye
