// The parsed documents of the content files a process reads again, kept while their bytes stay the same.
#include "platform/content/ParsedJsonCache.h"

#include <utility>

#include "platform/backends/SimdJsonParser.h"

namespace deadeye {

namespace {

// Empties the containers of `value` from its leaves up. The library's own release of a
// container first moves every value below it onto a stack, so that no depth can exhaust the
// call stack; content documents are rarely deeper than a few levels, and anything past the
// quick parser's depth is still left to that release.
void EmptyFromLeaves(nlohmann::json& value, int depth) {
    if (depth == SimdJsonParser::kMaxDepth) return;
    if (value.is_array()) {
        auto& elements = value.get_ref<nlohmann::json::array_t&>();
        for (nlohmann::json& element : elements) EmptyFromLeaves(element, depth + 1);
        elements.clear();
    } else if (value.is_object()) {
        auto& members = value.get_ref<nlohmann::json::object_t&>();
        for (auto& [key, member] : members) EmptyFromLeaves(member, depth + 1);
        members.clear();
    }
}

std::shared_ptr<const nlohmann::json> Share(nlohmann::json document) {
    return std::shared_ptr<const nlohmann::json>(new nlohmann::json(std::move(document)), [](const nlohmann::json* shared) {
        auto* owned = const_cast<nlohmann::json*>(shared);
        EmptyFromLeaves(*owned, 0);
        delete owned;
    });
}

}  // namespace

ParsedJsonCache& ParsedJsonCache::Instance() {
    static ParsedJsonCache cache;
    return cache;
}

ParsedJsonCache::Keeping::Keeping() {
    ParsedJsonCache& cache = Instance();
    const std::lock_guard lock(cache.mutex_);
    ++cache.keepers_;
}

ParsedJsonCache::Keeping::~Keeping() {
    ParsedJsonCache& cache = Instance();
    const std::lock_guard lock(cache.mutex_);
    if (--cache.keepers_ == 0) cache.Forget();
}

void ParsedJsonCache::Forget() {
    entries_.clear();
    keptBytes_ = 0;
}

std::shared_ptr<const nlohmann::json> ParsedJsonCache::Parse(const std::filesystem::path& file, std::string bytes) {
    ParsedJsonCache& cache = Instance();
    {
        const std::lock_guard lock(cache.mutex_);
        if (cache.keepers_ == 0) return Share(SimdJsonParser::Parse(bytes));
        const auto found = cache.entries_.find(file);
        if (found != cache.entries_.end() && found->second.bytes == bytes) return found->second.document;
    }
    auto document = Share(SimdJsonParser::Parse(bytes));
    const std::lock_guard lock(cache.mutex_);
    if (cache.keepers_ == 0) return document;
    if (cache.keptBytes_ + bytes.size() > kMaxKeptBytes) cache.Forget();
    Entry& entry = cache.entries_[file];
    cache.keptBytes_ = cache.keptBytes_ - entry.bytes.size() + bytes.size();
    entry.bytes = std::move(bytes);
    entry.document = document;
    return document;
}

}  // namespace deadeye
