// The SQLite store's file handling: what happens to a damaged or unusable file, and durability on Flush.
#include "platform/backends/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>

#include "support/TempFolder.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace deadeye {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal"};

bool IsSqliteStore(const std::shared_ptr<PreferenceStore>& store) {
    return dynamic_cast<SqlitePreferenceStore*>(store.get()) != nullptr;
}

// Bytes that are no SQLite database, with a fixed seed so each run damages the same way.
std::string NoiseBytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// A store file holding enough rows to span several pages, closed so that everything is in the main file.
void WriteFullStore(const fs::path& folder) {
    auto store = SqlitePreferenceStore::OpenInFolder(folder);
    ASSERT_TRUE(IsSqliteStore(store));
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
}

std::string Stamp(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The one captured line that reports moving `file` aside, and the aside name it gives.
fs::path AsideNameFromLog(const std::vector<std::string>& lines, const fs::path& file) {
    EXPECT_EQ(lines.size(), 1u) << "expected one log line about the bad file";
    if (lines.empty()) return {};
    const std::regex moved("moved it to (" + std::regex_replace(file.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"),
                                                               R"(\$&)") +
                           R"(\.corrupt-\d{8}T\d{6}Z(-\d+)?) and started a fresh store)");
    std::smatch match;
    EXPECT_TRUE(std::regex_search(lines.front(), match, moved)) << lines.front();
    return match.empty() ? fs::path() : fs::path(match[1].str());
}

struct BadFileCase {
    const char* name;
    // Puts something unusable at the store's path.
    void (*make)(const fs::path& folder, const fs::path& file);
};

const BadFileCase kBadFiles[] = {
    {"NotADatabase", [](const fs::path&, const fs::path& file) { TempFolder::WriteBytes(file, NoiseBytes(8192)); }},
    {"NotADatabaseWithWriteAheadLog",
     [](const fs::path&, const fs::path& file) {
         TempFolder::WriteBytes(file, NoiseBytes(8192));
         TempFolder::WriteBytes(file.string() + "-wal", NoiseBytes(512));
     }},
    {"DamagedPages",
     [](const fs::path& folder, const fs::path& file) {
         WriteFullStore(folder);
         std::string bytes = TempFolder::ReadBytes(file);
         ASSERT_GT(bytes.size(), 4u * 4096u);
         bytes.replace(2 * 4096, 2 * 4096, NoiseBytes(2 * 4096));
         TempFolder::WriteBytes(file, bytes);
     }},
    {"Truncated",
     [](const fs::path& folder, const fs::path& file) {
         WriteFullStore(folder);
         std::string bytes = TempFolder::ReadBytes(file);
         TempFolder::WriteBytes(file, bytes.substr(0, bytes.size() / 2));
     }},
    {"DirectoryInTheWay",
     [](const fs::path&, const fs::path& file) {
         fs::create_directory(file);
         TempFolder::WriteBytes(file / "inside.txt", "kept");
     }},
};

class SqliteBadFileTest : public testing::TestWithParam<BadFileCase> {};

// The bad file and its journals end up, byte for byte, under one aside name; one line says where;
// a fresh store takes the path and keeps what is set in it.
TEST_P(SqliteBadFileTest, IsMovedAsideWholeAndAFreshStoreStarts) {
    TempFolder folder;
    const fs::path file = folder.Path() / SqlitePreferenceStore::kFileName;
    GetParam().make(folder.Path(), file);
    std::map<std::string, std::string> before;
    for (const char* suffix : kCompanions) {
        const fs::path part = file.string() + suffix;
        if (fs::is_regular_file(part)) before[suffix] = TempFolder::ReadBytes(part);
    }

    Log::BeginCapture();
    auto store = SqlitePreferenceStore::OpenInFolder(folder.Path());
    const fs::path aside = AsideNameFromLog(Log::EndCapture(), file);

    ASSERT_TRUE(IsSqliteStore(store));
    EXPECT_TRUE(store->Keys().empty());
    ASSERT_FALSE(aside.empty());
    if (fs::is_directory(aside)) {
        EXPECT_EQ(TempFolder::ReadBytes(aside / "inside.txt"), "kept");
    } else {
        ASSERT_FALSE(before.empty());
        for (const auto& [suffix, bytes] : before) {
            EXPECT_EQ(TempFolder::ReadBytes(aside.string() + suffix), bytes) << "companion '" << suffix << "'";
        }
    }

    store->SetInt("coins", 10);
    store.reset();
    Log::BeginCapture();
    store = SqlitePreferenceStore::OpenInFolder(folder.Path());
    EXPECT_TRUE(Log::EndCapture().empty());
    EXPECT_EQ(store->GetInt("coins"), 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteBadFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

// Earlier aside files of the same second are never overwritten.
TEST(SqlitePreferenceStore, MovingAsideNeverOverwritesAnEarlierAsideFile) {
    TempFolder folder;
    const fs::path file = folder.Path() / SqlitePreferenceStore::kFileName;
    const auto now = std::chrono::system_clock::now();
    std::vector<fs::path> earlier;
    for (int offset = -1; offset <= 5; ++offset) {
        earlier.push_back(file.string() + ".corrupt-" + Stamp(now + std::chrono::seconds(offset)));
        TempFolder::WriteBytes(earlier.back(), "earlier " + std::to_string(offset));
    }
    const std::string damaged = NoiseBytes(4096);
    TempFolder::WriteBytes(file, damaged);

    Log::BeginCapture();
    auto store = SqlitePreferenceStore::OpenInFolder(folder.Path());
    const fs::path aside = AsideNameFromLog(Log::EndCapture(), file);

    EXPECT_TRUE(IsSqliteStore(store));
    EXPECT_EQ(std::count(earlier.begin(), earlier.end(), aside), 0);
    EXPECT_EQ(TempFolder::ReadBytes(aside), damaged);
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        EXPECT_EQ(TempFolder::ReadBytes(earlier[i]), "earlier " + std::to_string(static_cast<int>(i) - 1));
    }
}

// A data folder that cannot exist still gives a working store for the run, and nothing is touched.
TEST(SqlitePreferenceStore, UnusableFolderFallsBackToMemoryForTheRun) {
    TempFolder folder;
    const fs::path notAFolder = folder.Path() / "data";
    TempFolder::WriteBytes(notAFolder, "a file where the data folder should be");

    Log::BeginCapture();
    auto store = SqlitePreferenceStore::OpenInFolder(notAFolder / "nested");
    const std::vector<std::string> lines = Log::EndCapture();

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("in memory only"), std::string::npos) << lines.front();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(IsSqliteStore(store));
    store->SetInt("coins", 5);
    EXPECT_EQ(store->GetInt("coins"), 5);
    EXPECT_EQ(TempFolder::ReadBytes(notAFolder), "a file where the data folder should be");
}

// Save makes the values reach the database file itself, so a copy of that file alone holds them.
TEST(SqlitePreferenceStore, SaveMakesSetsReachTheMainFile) {
    TempFolder folder;
    TempFolder copy;
    auto store = SqlitePreferenceStore::OpenInFolder(folder.Path());
    ASSERT_TRUE(IsSqliteStore(store));
    PlayerPrefs::Install(store);
    PlayerPrefs::SetInt("coins", 42);
    PlayerPrefs::SetFloat("Sound", 0.25f);
    PlayerPrefs::Save();
    fs::copy_file(folder.Path() / SqlitePreferenceStore::kFileName, copy.Path() / SqlitePreferenceStore::kFileName);
    PlayerPrefs::Install(nullptr);

    auto copied = SqlitePreferenceStore::OpenInFolder(copy.Path());
    EXPECT_EQ(copied->GetInt("coins"), 42);
    EXPECT_EQ(copied->GetFloat("Sound"), 0.25f);
}

}  // namespace
}  // namespace deadeye
