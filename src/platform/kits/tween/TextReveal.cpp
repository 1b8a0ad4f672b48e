// Splitting texts into whole characters and joining the in-between texts of a text tween.
#include "platform/kits/tween/TextReveal.h"

#include <algorithm>
#include <cmath>

namespace deadeye {

namespace {

// Bytes of the UTF-8 sequence starting at text[i]; a malformed byte stands alone.
std::size_t CodePointLength(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return length;
}

// Length of the rich-text tag starting at text[i], or 0 when '<' there is a plain character.
std::size_t TagLength(const std::string& text, std::size_t i) {
    if (text[i] != '<') return 0;
    const std::size_t close = text.find('>', i + 1);
    if (close == std::string::npos || close == i + 1) return 0;
    if (text.find('<', i + 1) < close) return 0;
    return close - i + 1;
}

std::string Join(const std::vector<std::string>& parts, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t i = begin; i < end; ++i) out += parts[i];
    return out;
}

}  // namespace

TextReveal::TextReveal(const std::string& from, const std::string& to) : from_(Split(from)), to_(Split(to)), target_(to) {}

TextReveal::Units TextReveal::Split(const std::string& text) {
    Units units;
    std::string pendingTags;
    for (std::size_t i = 0; i < text.size();) {
        if (std::size_t tag = TagLength(text, i)) {
            pendingTags.append(text, i, tag);
            i += tag;
            continue;
        }
        const std::size_t length = CodePointLength(text, i);
        units.characters.push_back(pendingTags + text.substr(i, length));
        pendingTags.clear();
        i += length;
    }
    units.trailingTags = pendingTags;
    return units;
}

std::string TextReveal::At(float t) const {
    if (!(t < 1.f)) return target_;
    const std::size_t fromCount = from_.characters.size();
    const std::size_t toCount = to_.characters.size();
    // The longer of the two texts sets the pace, so a long old text is worn away as evenly
    // as a long new one is written.
    const std::size_t total = std::max(fromCount, toCount);
    const std::size_t shown =
        t <= 0.f ? 0 : std::min(total, static_cast<std::size_t>(std::floor(t * static_cast<float>(total))));
    std::string out = Join(to_.characters, 0, std::min(shown, toCount));
    if (shown >= toCount) out += to_.trailingTags;
    if (shown < fromCount) out += Join(from_.characters, shown, fromCount) + from_.trailingTags;
    return out;
}

}  // namespace deadeye
