// A banner's size in density-independent pixels; a width of 0 spans the screen.
#pragma once

namespace deadeye {

struct AdSize {
    int width = 320;
    int height = 50;

    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    static constexpr AdSize FullWidth() { return {0, 50}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition : int { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

}  // namespace deadeye
