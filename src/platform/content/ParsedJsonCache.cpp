// The parsed documents of the content files a process reads again, kept while their bytes stay the same.
#include "platform/content/ParsedJsonCache.h"

#include <utility>

#include "platform/backends/SimdJsonParser.h"

namespace deadeye {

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
        if (cache.keepers_ == 0) return std::make_shared<const nlohmann::json>(SimdJsonParser::Parse(bytes));
        const auto found = cache.entries_.find(file);
        if (found != cache.entries_.end() && found->second.bytes == bytes) return found->second.document;
    }
    auto document = std::make_shared<const nlohmann::json>(SimdJsonParser::Parse(bytes));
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
