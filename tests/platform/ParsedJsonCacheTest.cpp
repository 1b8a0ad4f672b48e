// Parsed content is shared between reads of the same bytes and parsed anew when they change.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/content/ParsedJsonCache.h"

namespace deadeye {
namespace {

TEST(ParsedJsonCacheTest, SharesTheDocumentOfUnchangedBytesAndParsesChangedOnesAnew) {
    const std::filesystem::path file = "scenes/CacheProbe.json";
    const auto first = ParsedJsonCache::Parse(file, R"({"objects": [1, 2]})");
    EXPECT_EQ(ParsedJsonCache::Parse(file, R"({"objects": [1, 2]})"), first) << "the same bytes share one document";

    struct Case {
        const char* name;
        std::string bytes;
        int firstObject;
    };
    const Case edits[] = {
        {"another value", R"({"objects": [7, 2]})", 7},
        {"the same length with other bytes", R"({"objects": [8, 2]})", 8},
        {"back to the first text", R"({"objects": [1, 2]})", 1},
    };
    for (const Case& c : edits) {
        SCOPED_TRACE(c.name);
        const auto edited = ParsedJsonCache::Parse(file, c.bytes);
        EXPECT_EQ(edited->at("objects").at(0).get<int>(), c.firstObject);
    }
    EXPECT_EQ(first->at("objects").at(0).get<int>(), 1) << "a document handed out never changes";

    EXPECT_THROW(ParsedJsonCache::Parse(file, R"({"objects": [)"), nlohmann::json::parse_error);
    EXPECT_EQ(ParsedJsonCache::Parse("scenes/Other.json", R"({"objects": [1, 2]})")->at("objects").size(), 2u)
        << "another file with the same text still reads";
    EXPECT_EQ(ParsedJsonCache::Parse(file, R"({"objects": [3]})")->at("objects").at(0).get<int>(), 3)
        << "a failed parse leaves nothing behind";
}

}  // namespace
}  // namespace deadeye
