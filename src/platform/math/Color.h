// An RGBA colour with components in [0, 1].
#pragma once

namespace deadeye {

// An aggregate that starts as opaque black; nothing here clamps the components, and equality
// compares them exactly.
struct Color {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    // Differs from black() only in alpha.
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
    // Slightly warmer than an even mix of red and green.
    static constexpr Color yellow() { return {1.f, 0.92f, 0.016f, 1.f}; }
    bool operator==(const Color&) const = default;
};

}  // namespace deadeye
