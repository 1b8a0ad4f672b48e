// Error reporting and deferred reference resolution of content loads.
#include "platform/reflect/LoadContext.h"

#include <algorithm>
#include <utility>

namespace deadeye {

std::string LoadContext::Escape(const std::string& key) {
    if (std::none_of(key.begin(), key.end(), [](char c) { return c == '~' || c == '/'; })) return key;
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string LoadContext::Pointer() const {
    std::string pointer;
    for (const std::string& segment : path_) pointer += "/" + segment;
    return pointer.empty() ? "/" : pointer;
}

void LoadContext::Error(const std::string& message) { errors_.push_back(file_ + ": " + Pointer() + ": " + message); }

void LoadContext::Defer(std::function<void()> fixup) { deferred_.emplace_back(path_, std::move(fixup)); }

void LoadContext::RunDeferred() {
    // A fixup may defer more work; take the list in rounds until it stays empty.
    while (!deferred_.empty()) {
        auto round = std::move(deferred_);
        deferred_.clear();
        for (auto& [path, fixup] : round) {
            auto saved = std::exchange(path_, path);
            fixup();
            path_ = std::move(saved);
        }
    }
}

}  // namespace deadeye
