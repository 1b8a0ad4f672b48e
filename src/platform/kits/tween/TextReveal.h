// The in-between texts of a text tween: the target's characters replace the old text's
// from the left, one whole character at a time, so no frame ever shows invented letters.
// Characters are UTF-8 code points; rich-text tags ("<b>", "<color=#ff0000>") count as no
// width and are never cut.
#pragma once

#include <string>
#include <vector>

namespace deadeye {

class TextReveal {
public:
    TextReveal(const std::string& from, const std::string& to);

    // The text shown at fraction t of the way (clamped to [0, 1]); exactly `to` at 1.
    std::string At(float t) const;

private:
    // Each unit is one visible character with the tags just before it; tags after the last
    // character are kept apart.
    struct Units {
        std::vector<std::string> characters;
        std::string trailingTags;
    };
    static Units Split(const std::string& text);

    Units from_, to_;
    std::string target_;
};

}  // namespace deadeye
