// The parsed documents of the content files a process has read, kept while their bytes stay the same.
#include "platform/content/ParsedJsonCache.h"

#include <utility>

namespace deadeye {

ParsedJsonCache& ParsedJsonCache::Instance() {
    static ParsedJsonCache cache;
    return cache;
}

std::shared_ptr<const nlohmann::json> ParsedJsonCache::Parse(const std::filesystem::path& file, std::string bytes) {
    ParsedJsonCache& cache = Instance();
    {
        const std::lock_guard lock(cache.mutex_);
        const auto found = cache.entries_.find(file);
        if (found != cache.entries_.end() && found->second.bytes == bytes) return found->second.document;
    }
    auto document = std::make_shared<const nlohmann::json>(nlohmann::json::parse(bytes));
    const std::lock_guard lock(cache.mutex_);
    if (cache.keptBytes_ + bytes.size() > kMaxKeptBytes) {
        cache.entries_.clear();
        cache.keptBytes_ = 0;
    }
    Entry& entry = cache.entries_[file];
    cache.keptBytes_ = cache.keptBytes_ - entry.bytes.size() + bytes.size();
    entry.bytes = std::move(bytes);
    entry.document = document;
    return document;
}

}  // namespace deadeye
