// Parsed content is shared between reads of the same bytes while a run keeps it, and parsed
// anew when the bytes change or nothing keeps it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/content/ParsedJsonCache.h"

namespace deadeye {
namespace {

// Runs the cache through this thin wrapper, which hands over a path together with the text read
// from it. The first test holds a Keeping object and compares returned pointers to see whether a
// document is shared, and values to see whether changed text was parsed; it then lets the Keeping
// go and expects separate documents. The second test holds no Keeping and checks the content of
// each document against the general JSON parser, ending with a very deep one.
std::shared_ptr<const nlohmann::json> Parse(const std::filesystem::path& file, const std::string& text) {
    return ParsedJsonCache::Parse(file, text);
}

TEST(ParsedJsonCacheTest, WhileKeptSharesTheDocumentOfUnchangedBytesAndParsesChangedOnesAnew) {
    const std::filesystem::path file = "scenes/CacheProbe.json";
    // The optional lets reset() end the keeping in the middle of the test, while the reads after
    // it go on in the same scope.
    std::optional<ParsedJsonCache::Keeping> keeping(std::in_place);
    const auto first = Parse(file, R"({"objects": [1, 2]})");
    // Comparing two shared pointers compares addresses, so an equal but separately parsed document
    // would fail here.
    EXPECT_EQ(Parse(file, R"({"objects": [1, 2]})"), first) << "the same bytes share one document";

    struct Case {
        const char* name;
        std::string text;
        int firstObject;
    };
    // The order matters: each text follows a different one under the same path. The second has the
    // length of the first, so a check of size alone would return the stale 7.
    const Case edits[] = {
        {"another value", R"({"objects": [7, 2]})", 7},
        {"the same length with other bytes", R"({"objects": [8, 2]})", 8},
        {"back to the first text", R"({"objects": [1, 2]})", 1},
    };
    for (const Case& c : edits) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(file, c.text)->at("objects").at(0).get<int>(), c.firstObject);
    }
    EXPECT_EQ(first->at("objects").at(0).get<int>(), 1) << "a document handed out never changes";

    EXPECT_THROW(Parse(file, R"({"objects": [)"), nlohmann::json::parse_error);
    EXPECT_EQ(Parse("scenes/Other.json", R"({"objects": [1, 2]})")->at("objects").size(), 2u)
        << "another file with the same text still reads";
    EXPECT_EQ(Parse(file, R"({"objects": [3]})")->at("objects").at(0).get<int>(), 3)
        << "a failed parse leaves nothing behind";

    const auto kept = Parse(file, R"({"objects": [3]})");
    keeping.reset();
    EXPECT_NE(Parse(file, R"({"objects": [3]})"), kept) << "nothing is kept once the run lets go";
    // Both temporaries live until the whole expression ends, so a freed address cannot be reused
    // and make two documents look like one.
    EXPECT_NE(Parse(file, R"({"objects": [3]})"), Parse(file, R"({"objects": [3]})"));
}

TEST(ParsedJsonCacheTest, DocumentsOfAnyDepthReadAndAreReleasedWhole) {
    const char* const texts[] = {
        R"({"objects": [{"name": "a", "children": [{"position": [1, 2, 3]}]}, []], "x": {}})",
        R"([[[], [[1]], {"a": [{}]}]])",
        R"("just a string that is longer than a short one")",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto document = Parse("scenes/ReleaseProbe.json", text);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(*document, nlohmann::json::parse(text));
    }
    // Deeper than the quick parser reads, so the general parser builds it; its release must
    // not walk the whole depth on the call stack.
    constexpr std::size_t kDeep = 200000;
    auto deep = Parse("scenes/ReleaseProbe.json", std::string(kDeep, '[') + std::string(kDeep, ']'));
    std::size_t depth = 0;
    // Counts one array per level going down through front(). The innermost array is empty and has
    // no front(), so it is counted and the walk ends there: "[[]]" gives 2.
    for (const nlohmann::json* value = deep.get(); value->is_array(); ++depth) {
        if (value->empty()) {
            ++depth;
            break;
        }
        value = &value->front();
    }
    EXPECT_EQ(depth, kDeep);
    deep.reset();
}

}  // namespace
}  // namespace deadeye
