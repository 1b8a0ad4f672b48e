// The parsed documents of the content files a process reads again, kept while their bytes stay the same.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace deadeye {

// A process that plays several missions builds the same scene and templates again for each
// fresh world; parsing their text is a large part of a scene load. Such a run holds a
// `Keeping` for its length: the file is still read each time, and its document is reused only
// when the bytes are the very same, so an edited file is always parsed anew. Without one (a
// single mission reads each file once) nothing is kept, since kept documents would only hold
// memory that the rest of the load could have reused.
class ParsedJsonCache {
public:
    // While at least one lives, documents are kept; when the last one goes they are dropped.
    class Keeping {
    public:
        Keeping();
        ~Keeping();
        Keeping(const Keeping&) = delete;
        Keeping& operator=(const Keeping&) = delete;
    };

    // The document of `bytes`, read from `file`; throws as nlohmann's parser does: parse_error
    // for text that is not JSON, out_of_range for a number beyond a double (a failed parse is
    // not kept).
    static std::shared_ptr<const nlohmann::json> Parse(const std::filesystem::path& file, std::string bytes);

private:
    struct Entry {
        std::string bytes;
        std::shared_ptr<const nlohmann::json> document;
    };
    // Past this much kept text (many distinct files, as tests that write content make) the
    // cache starts afresh rather than grow without bound.
    static constexpr std::size_t kMaxKeptBytes = std::size_t{16} << 20;

    static ParsedJsonCache& Instance();
    void Forget();

    std::mutex mutex_;
    int keepers_ = 0;
    std::map<std::filesystem::path, Entry> entries_;
    std::size_t keptBytes_ = 0;
};

}  // namespace deadeye
