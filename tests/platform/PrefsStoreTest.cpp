// What every preference store must do, run over the memory store, the SQLite store, and the SQLite
// store reopened before each read so that only what reached the file can pass.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "support/TempFolder.h"
#include "platform/backends/SqlitePreferenceStore.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace deadeye {
namespace {

// Runs one set of rules over three ways of keeping preferences. Tests change the store through
// Writer() or Write() and look at it through Reader(), which in the reopened case closes the store
// and opens it again from the same folder. SameValue and Describe compare and print the variant
// that a store returns. A reference taken from Reader() lasts until the next Reader() call, since
// that call may replace the store.
enum class Backend { Memory, Sqlite, SqliteReopened };

// Becomes the last part of the test's name, as in
// Stores/PrefsStoreTest.DeleteKeyRemovesOnlyThatKey/Sqlite.
std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    switch (info.param) {
        case Backend::Memory: return "Memory";
        case Backend::Sqlite: return "Sqlite";
        case Backend::SqliteReopened: return "SqliteReopened";
    }
    return "Unknown";
}

// Floats compare by bits so that -0 and NaN count as themselves.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    // Must come first: std::get<float>(b) below throws if b holds another type. It also keeps int
    // 1 and float 1.0 apart.
    if (a.index() != b.index()) return false;
    if (const auto* left = std::get_if<float>(&a)) {
        const float right = std::get<float>(b);
        // Any NaN matches any other, whatever its bits.
        if (std::isnan(*left)) return std::isnan(right);
        // With == a store that turned -0 into 0 would pass, since the two compare equal but differ
        // in the sign bit.
        return std::bit_cast<std::uint32_t>(*left) == std::bit_cast<std::uint32_t>(right);
    }
    return a == b;
}

// For failure messages only: a stream prints floats to six significant digits, so two different
// values can look alike here.
std::string Describe(const PreferenceValue& value) {
    return std::visit(
        [](const auto& v) {
            std::ostringstream out;
            out << v;
            return out.str();
        },
        value);
}

class PrefsStoreTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override { store_ = Open(); }

    // A memory store starts empty on each call, while a SQLite store opened on the same folder
    // finds what an earlier one wrote there.
    std::shared_ptr<PreferenceStore> Open() {
        if (GetParam() == Backend::Memory) return std::make_shared<MemoryPreferenceStore>();
        auto store = SqlitePreferenceStore::OpenInFolder(folder_.Path());
        // A fallback to memory would pass every case here without testing the file.
        EXPECT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
        return store;
    }

    PreferenceStore& Writer() { return *store_; }

    PreferenceStore& Reader() {
        if (GetParam() == Backend::SqliteReopened) {
            // The old store has to be gone before the new one opens. Assigning Open() directly
            // would run it while the old store was still alive, and both would have the file open.
            store_.reset();
            store_ = Open();
        }
        return *store_;
    }

    // Picks the setter from the type the variant holds. A type added to PreferenceValue would
    // match none of the branches and be dropped silently, so it needs a branch here.
    void Write(std::string_view key, const PreferenceValue& value) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>) Writer().SetInt(key, v);
                if constexpr (std::is_same_v<T, float>) Writer().SetFloat(key, v);
                if constexpr (std::is_same_v<T, std::string>) Writer().SetString(key, v);
            },
            value);
    }

    // Declared before store_ and so destroyed after it: the store is let go before its folder.
    test::TempFolder folder_;
    std::shared_ptr<PreferenceStore> store_;
};

// Fallbacks no stored value below equals, so a read that wrongly converts is seen.
constexpr std::int32_t kIntFallback = -424242;
constexpr float kFloatFallback = -4242.5f;
const std::string kStringFallback = "<fallback>";

TEST_P(PrefsStoreTest, AbsentKeyReadsAsTheDefault) {
    // In the reopened case the file has been opened twice by now with nothing set, so opening must
    // add no keys of its own.
    PreferenceStore& store = Reader();
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins"), 0);
    EXPECT_EQ(store.GetInt("0zoom", 1), 1);
    EXPECT_EQ(store.GetFloat("Sound"), 0.0f);
    EXPECT_EQ(store.GetFloat("Sound", 1.0f), 1.0f);
    EXPECT_EQ(store.GetString("name"), "");
    EXPECT_EQ(store.GetString("name", "x"), "x");
    EXPECT_TRUE(store.Keys().empty());
}

// Each value comes back exactly through its own type, and reads of any other type give the fallback.
TEST_P(PrefsStoreTest, ValueRoundTripsOnlyThroughItsOwnType) {
    // Limits and odd cases of each type. The string with a NUL inside is given its length, 3 + 1 +
    // 6 = 10, because the constructor would otherwise stop at the NUL.
    const std::vector<PreferenceValue> values = {
        std::int32_t{0},
        std::int32_t{-1},
        std::int32_t{250},
        std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max(),
        0.1f,
        -0.0f,
        1.0f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        std::string(),
        std::string("hello"),
        std::string("\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87 \xE2\x9C\x93"),
        std::string("nul\0inside", 10),
        std::string(100'000, 'z'),
    };
    // All values go in before the first read, so in the reopened case one reopening covers them
    // all.
    for (std::size_t i = 0; i < values.size(); ++i) Write("key" + std::to_string(i), values[i]);

    PreferenceStore& store = Reader();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string key = "key" + std::to_string(i);
        // Cut to 40 characters, or the string of 100,000 would flood the message.
        SCOPED_TRACE(key + " = " + Describe(values[i]).substr(0, 40));
        ASSERT_TRUE(store.HasKey(key));
        const std::optional<PreferenceValue> found = store.Find(key);
        ASSERT_TRUE(found.has_value());
        EXPECT_TRUE(SameValue(*found, values[i])) << Describe(*found).substr(0, 40);
        const auto* asInt = std::get_if<std::int32_t>(&values[i]);
        const auto* asFloat = std::get_if<float>(&values[i]);
        const auto* asString = std::get_if<std::string>(&values[i]);
        // One getter of the three gives the stored value and the other two their fallbacks. For
        // "key2", which holds the int 250, they give 250, -4242.5 and "<fallback>".
        EXPECT_EQ(store.GetInt(key, kIntFallback), asInt ? *asInt : kIntFallback);
        // SameValue and not EXPECT_EQ, which would fail on NaN because NaN is not equal to itself.
        EXPECT_TRUE(SameValue(store.GetFloat(key, kFloatFallback), asFloat ? *asFloat : kFloatFallback));
        EXPECT_EQ(store.GetString(key, kStringFallback), asString ? *asString : kStringFallback);
    }
}

// A set with another type replaces the key's type; the key stays one key.
TEST_P(PrefsStoreTest, SetWithAnotherTypeReplacesTheValueAndItsType) {
    // Nine ordered pairs, including a type replaced by itself.
    const std::vector<PreferenceValue> kinds = {std::int32_t{7}, 2.5f, std::string("seven")};
    for (const PreferenceValue& first : kinds) {
        for (const PreferenceValue& second : kinds) {
            SCOPED_TRACE(Describe(first) + " then " + Describe(second));
            Writer().DeleteAll();
            Write("k", first);
            Write("k", second);
            PreferenceStore& store = Reader();
            // A store that kept one entry per type would list "k" twice here.
            EXPECT_EQ(store.Keys(), std::vector<std::string>{"k"});
            EXPECT_TRUE(SameValue(store.Find("k").value(), second));
        }
    }
}

TEST_P(PrefsStoreTest, DeleteKeyRemovesOnlyThatKey) {
    Writer().SetInt("coins", 10);
    Writer().SetInt("cash", 250);
    Writer().DeleteKey("coins");
    // Deleting a key that was never set must do nothing.
    Writer().DeleteKey("never-set");
    PreferenceStore& store = Reader();
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", kIntFallback), kIntFallback);
    EXPECT_EQ(store.GetInt("cash"), 250);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"cash"});
}

TEST_P(PrefsStoreTest, DeleteAllEmptiesTheStoreAndLaterSetsStillWork) {
    Writer().SetInt("coins", 10);
    Writer().SetFloat("Sound", 1.0f);
    Writer().SetString("name", "x");
    Writer().DeleteAll();
    EXPECT_TRUE(Reader().Keys().empty());
    // Reader() has just replaced the store in the reopened case, so this set goes through a new
    // store onto the emptied file.
    Writer().SetInt("coins", 11);
    EXPECT_EQ(Reader().GetInt("coins"), 11);
    EXPECT_EQ(Reader().Keys(), std::vector<std::string>{"coins"});
}

// Quotes, SQL and pattern metacharacters and odd bytes are plain key text: each key is its own row,
// none matches another, and none changes the store's structure.
TEST_P(PrefsStoreTest, KeysWithMetacharactersAreKeptVerbatim) {
    // Several keys are there to be confused with one another: as a pattern "a%" also matches "a_"
    // and "ab", a key cut at its NUL becomes "nul", and "Gun0" differs from "gun0" only in case.
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE prefs; --",
        "x' OR '1'='1",
        "a%",
        "a_",
        "ab",
        "%",
        "_",
        "?1",
        "\\",
        "",
        " spaced ",
        "line\nbreak",
        std::string("nul\0key", 7),
        "nul",
        "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",
        "Gun0",
        "gun0",
    };
    // Every key gets its own number, "a%" 104 and "a_" 105, so a mix-up shows which key was hit.
    for (std::size_t i = 0; i < keys.size(); ++i) Writer().SetInt(keys[i], static_cast<std::int32_t>(i) + 100);

    PreferenceStore& store = Reader();
    std::vector<std::string> sorted = keys;
    // std::string sorts by bytes, so this also fixes the order Keys() must give: the empty key
    // first and "Gun0" before "gun0".
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(store.Keys(), sorted);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store.GetInt(keys[i], kIntFallback), static_cast<std::int32_t>(i) + 100) << "key '" << keys[i] << "'";
    }
    Writer().DeleteKey("a%");
    EXPECT_FALSE(Reader().HasKey("a%"));
    // One of the 19 keys is gone. A delete by pattern would have taken "a_" and "ab" as well and
    // left 16.
    EXPECT_EQ(Reader().Keys().size(), keys.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreTest,
                         testing::Values(Backend::Memory, Backend::Sqlite, Backend::SqliteReopened), BackendName);

}  // namespace
}  // namespace deadeye
