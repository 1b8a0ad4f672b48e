// The quick JSON reading gives exactly nlohmann's values, and leaves every text it does not take
// (malformed ones above all) to nlohmann's parser, whose errors stay word for word.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/SimdJsonParser.h"

namespace deadeye {
namespace {

using Json = nlohmann::json;

// Equal values of equal kinds all the way down: 1, 1u and 1.0 differ, and so do 0.0 and -0.0.
bool Identical(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Json::value_t::array:
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!Identical(a[i], b[i])) return false;
            return true;
        case Json::value_t::object: {
            if (a.size() != b.size()) return false;
            auto other = b.begin();
            for (auto it = a.begin(); it != a.end(); ++it, ++other)
                if (it.key() != other.key() || !Identical(it.value(), other.value())) return false;
            return true;
        }
        case Json::value_t::number_float: {
            const double x = a.get<double>(), y = b.get<double>();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        default: return a == b;
    }
}

// What the content loader got before: nlohmann's parser reading the file as a stream.
struct GeneralOutcome {
    bool parsed = false;
    Json value;
    std::string error;  // the exception's text, and the byte a parse error names
};

std::string Describe(const Json::exception& e) {
    const auto* parseError = dynamic_cast<const Json::parse_error*>(&e);
    return std::string(e.what()) + (parseError ? " at byte " + std::to_string(parseError->byte) : "");
}

GeneralOutcome ParseAsStream(const std::string& text) {
    GeneralOutcome outcome;
    std::istringstream in(text);
    try {
        outcome.value = Json::parse(in);
        outcome.parsed = true;
    } catch (const Json::exception& e) {
        outcome.error = Describe(e);
    }
    return outcome;
}

std::string Nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

TEST(SimdJsonParserTest, TakesWellFormedTextAndGivesTheSameValues) {
    const std::vector<std::string> texts{
        "0", "-0", "7", "-7", "18446744073709551615", "-9223372036854775808", "9223372036854775808",
        "1.5", "-0.0", "0.1", "1e3", "1E+3", "2.5e-3", "-1.25E-10", "1.7976931348623157e308", "4.9e-324",
        "1e-400", "123456789.123456789", "3.141592653589793238462643383279",
        "true", "false", "null", "\"\"", "[]", "{}", " \t\r\n[ ] \n",
        R"("plain \" \\ \/ \b \f \n \r \t")", R"("\u0041\u00e9\u20AC\ud83d\ude00\u0000 end")",
        "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xed\x9f\xbf \xf4\x8f\xbf\xbf\"",
        R"({"b": 1, "a": [1, 2.0, "3", null, true, {"c": []}], "": {"": ""}})",
        R"({"same": 1, "other": 2, "same": [3]})",
        R"({"objects": [{"name": "Player", "position": [0, 1.5, -2], "components": [{"type": "X", "fields": {}}]}]})",
        Nested(SimdJsonParser::kMaxDepth)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto quick = SimdJsonParser::TryQuick(text);
        ASSERT_TRUE(quick.has_value()) << "the quick reading takes it";
        EXPECT_TRUE(Identical(*quick, Json::parse(text)));
    }
}

TEST(SimdJsonParserTest, LeavesUnusualTextToTheGeneralParserWithTheSameOutcome) {
    const std::vector<std::string> texts{
        // Well-formed, and settled by the general parser.
        "18446744073709551616", "-9223372036854775809", Nested(SimdJsonParser::kMaxDepth + 1),
        "\xef\xbb\xbf{\"after a byte-order mark\": 1}",
        // Malformed.
        "", " ", "{", "[1, 2", "[1,]", R"({"a": 1,})", R"({"a" 1})", R"({a: 1})", "01", "1.", ".5", "1e", "-", "+1",
        "tru", "nul", "truex", "[1] 2", "// note\n{}", "\"\x01\"", R"("\x")", R"("\u12")", R"("\ud800")",
        R"("\udc00")", R"("\ud800\u0041")", "\"\xc0\x80\"", "\"\xed\xa0\x80\"", "\"\xf5\x80\x80\x80\"", "\"\xe2\x82\"",
        "\"open", "1e400", std::string("[1,\0 2]", 7)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SimdJsonParser::TryQuick(text).has_value());
        const GeneralOutcome before = ParseAsStream(text);
        try {
            const Json value = SimdJsonParser::Parse(text);
            EXPECT_TRUE(before.parsed) << "parsed, where the stream said " << before.error;
            EXPECT_TRUE(Identical(value, before.value));
        } catch (const Json::exception& e) {
            EXPECT_EQ(Describe(e), before.error);
        }
    }
}

// Every text one edit away from a document holding each kind of value: whatever the quick
// reading takes is what the general parser makes of it, and it takes nothing that parser refuses.
TEST(SimdJsonParserTest, AgreesWithTheGeneralParserOnEveryOneByteEdit) {
    const std::string document =
        R"({"objects": [{"name": "A\"b\\c\u00e9\ud83d\ude00", "n": [0, -0, 12, -34, 5.5, -6e7, 8E-9, 1.0e+2],)"
        "\n  \"ok\": true, \"no\": false, \"none\": null, \"t\": \"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\",\r\n"
        R"(  "deep": {"x": [[], {}, [{"y": ""}]]}, "same": 1, "same": 2}]})";
    constexpr char kReplacements[] = "\"\\/{}[],:0-+.eEtu \n\x7f\x80\xc3\x01\0";  // a NUL byte last
    const std::string replacements(kReplacements, sizeof kReplacements - 1);
    std::vector<std::string> edits;
    for (std::size_t at = 0; at < document.size(); ++at) {
        edits.push_back(document.substr(0, at) + document.substr(at + 1));
        for (char c : replacements) {
            std::string edited = document;
            edited[at] = c;
            edits.push_back(edited);
            edits.push_back(document.substr(0, at) + c + document.substr(at));
        }
    }
    int taken = 0;
    for (const std::string& text : edits) {
        const auto quick = SimdJsonParser::TryQuick(text);
        if (!quick) continue;
        ++taken;
        const GeneralOutcome before = ParseAsStream(text);
        ASSERT_TRUE(before.parsed) << text << "\n" << before.error;
        ASSERT_TRUE(Identical(*quick, before.value)) << text;
    }
    EXPECT_GT(taken, 100) << "the edits include many well-formed texts";
}

}  // namespace
}  // namespace deadeye
