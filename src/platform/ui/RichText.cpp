// Rich-text tag parsing.
#include "platform/ui/RichText.h"

#include <charconv>
#include <optional>

namespace deadeye {

namespace {

// Parses label text in one pass, turning tags into changes of the current style and everything
// else into runs. Parse emits the text before the next '<', then either applies the tag or emits
// it as written. An opening tag pushes the style it replaces onto a stack and the matching closing
// tag restores it, so nested tags undo in reverse order. The value readers return nothing for
// input they cannot read, which leaves the tag in the text.
struct OpenTag {
    std::string name;
    TextStyle saved;  // the style to return to when it closes
};

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<Color> ParseColor(std::string_view value) {
    // Quoted and bare values read alike; the size check keeps a single quote character from
    // counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        if (value.size() != 6 && value.size() != 8) return std::nullopt;
        // Alpha stays 1 when only six digits are given.
        float parts[4] = {1.f, 1.f, 1.f, 1.f};
        for (std::size_t i = 0; i < value.size(); i += 2) {
            auto high = HexDigit(value[i]), low = HexDigit(value[i + 1]);
            if (!high || !low) return std::nullopt;
            // The pair "80" gives 8 * 16 + 0 = 128, so about 0.502.
            parts[i / 2] = static_cast<float>(*high * 16 + *low) / 255.f;
        }
        return Color{parts[0], parts[1], parts[2], parts[3]};
    }
    static const std::pair<std::string_view, Color> kNamed[] = {
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},       {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},   {"lime", {0, 1, 0, 1}},        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},     {"orange", {1, 0.65f, 0, 1}},  {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    // Names must match exactly, in lower case.
    for (const auto& [name, color] : kNamed)
        if (value == name) return color;
    return std::nullopt;
}

std::optional<int> ParseSize(std::string_view value) {
    int size = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The whole value must be a positive number: "12px" stops at the 'p' and is refused, as are 0,
    // negatives and numbers too large for an int.
    if (error != std::errc() || end != value.data() + value.size() || size <= 0) return std::nullopt;
    return size;
}

// Applies an opening tag's body ("b", "color=#fff000") to style; false when unreadable.
bool ApplyOpening(std::string_view body, std::string& name, TextStyle& style) {
    const auto equals = body.find('=');
    // Without '=', equals is npos and the name is the whole body.
    name = std::string(body.substr(0, equals));
    if (equals == std::string_view::npos) {
        if (name == "b") style.bold = true;
        else if (name == "i") style.italic = true;
        else return false;
        return true;
    }
    const std::string_view value = body.substr(equals + 1);
    if (name == "color") {
        auto color = ParseColor(value);
        if (!color) return false;
        style.color = *color;
        return true;
    }
    if (name == "size") {
        auto size = ParseSize(value);
        if (!size) return false;
        style.size = *size;
        return true;
    }
    // A value on a bold or italic tag, such as "b=1", also ends here, since those names are
    // accepted only without one.
    return false;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
    if (text.empty()) return;
    // Text on either side of an empty or unreadable tag joins into one run when the style is
    // unchanged.
    if (!runs.empty() && runs.back().style == style) runs.back().text.append(text);
    else runs.push_back({std::string(text), style});
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, const TextStyle& base) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;
    TextStyle style = base;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            Append(runs, text.substr(i), style);
            break;
        }
        Append(runs, text.substr(i, lt - i), style);
        const std::size_t gt = text.find('>', lt + 1);
        // A '<' that starts no complete tag is plain text.
        if (gt == std::string_view::npos || text.find('<', lt + 1) < gt) {
            // Only the '<' is emitted and the scan resumes right after it, so a real tag following
            // a stray '<' is still recognised.
            Append(runs, text.substr(lt, 1), style);
            i = lt + 1;
            continue;
        }
        const std::string_view body = text.substr(lt + 1, gt - lt - 1);
        bool understood = false;
        if (!body.empty() && body.front() == '/') {
            // Names are stored without their value, so a tag opened as "size=40" closes as
            // "/size".
            if (!open.empty() && open.back().name == body.substr(1)) {
                style = open.back().saved;
                open.pop_back();
                understood = true;
            }
        } else {
            std::string name;
            // The change goes into a copy because the stack must save the style as it was before
            // the tag.
            TextStyle next = style;
            if (ApplyOpening(body, name, next)) {
                open.push_back({name, style});
                style = next;
                understood = true;
            }
        }
        if (!understood) Append(runs, text.substr(lt, gt - lt + 1), style);
        i = gt + 1;
    }
    return runs;
}

}  // namespace deadeye
