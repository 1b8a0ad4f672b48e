// Error reporting and deferred reference resolution of content loads.
#include "platform/reflect/LoadContext.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace deadeye {

namespace {
constexpr std::size_t kUsualPointerLength = 120;
}

std::string LoadContext::Pointer() const {
    std::string pointer;
    // Enough for the usual depth of a scene's fields, so the text grows in one step.
    pointer.reserve(kUsualPointerLength);
    for (const Step& step : path_) {
        if (step.escaped) {
            pointer += step.key;
            continue;
        }
        pointer += '/';
        if (step.element != 0) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, step.element - 1).ptr;
            pointer.append(digits, end);
            continue;
        }
        // "~" and "/" inside a key are written "~0" and "~1".
        for (auto from = step.key.begin(); from != step.key.end();) {
            const auto special = std::find_if(from, step.key.end(), [](char c) { return c == '~' || c == '/'; });
            pointer.append(from, special);
            if (special == step.key.end()) break;
            pointer += *special == '~' ? "~0" : "~1";
            from = special + 1;
        }
    }
    if (pointer.empty()) return "/";
    return pointer;
}

void LoadContext::Error(const std::string& message) { errors_.push_back(file_ + ": " + Pointer() + ": " + message); }

void LoadContext::Defer(std::function<void()> fixup) {
    // The keys in view may be gone by the time the fixup runs, so it keeps the pointer's text.
    std::string pointer = path_.empty() ? std::string() : Pointer();
    deferred_.emplace_back(std::move(pointer), std::move(fixup));
}

void LoadContext::RunDeferred() {
    // A fixup may defer more work; take the list in rounds until it stays empty.
    while (!deferred_.empty()) {
        auto round = std::move(deferred_);
        deferred_.clear();
        for (auto& [pointer, fixup] : round) {
            std::vector<Step> saved = std::move(path_);
            path_.clear();
            if (!pointer.empty()) path_.push_back({pointer, 0, true});
            fixup();
            path_ = std::move(saved);
        }
    }
}

}  // namespace deadeye
