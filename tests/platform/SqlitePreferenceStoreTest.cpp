// The SQLite store's file handling: what happens to a damaged or unusable file, and durability on Flush.
#include "platform/backends/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <regex>

#include "support/StoreFileBytes.h"
#include "support/TempFolder.h"
#include "platform/files/FileFaults.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace deadeye {
namespace {

namespace fs = std::filesystem;
using test::ReplaceStoredDouble;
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

// A store file holding enough rows to span several pages, flushed so that everything is in the main file.
void WriteFullStore(const fs::path& folder) {
    auto store = SqlitePreferenceStore::OpenInFolder(folder);
    ASSERT_TRUE(IsSqliteStore(store));
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    store->Flush();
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
    ASSERT_FALSE(before.empty());
    for (const auto& [suffix, bytes] : before) {
        // The shared-memory index is rebuilt from the log by every open, the failed one included.
        if (suffix == std::string("-shm")) {
            EXPECT_TRUE(fs::is_regular_file(aside.string() + suffix));
            continue;
        }
        EXPECT_EQ(TempFolder::ReadBytes(aside.string() + suffix), bytes) << "companion '" << suffix << "'";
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

// A sound store, closed, with two balances in it.
void WriteBalances(const fs::path& folder) {
    auto store = SqlitePreferenceStore::OpenInFolder(folder);
    ASSERT_TRUE(IsSqliteStore(store));
    store->PutAll({{"cash", 550}, {"coins", 20}});
}

std::vector<std::string> AsideNames(const fs::path& folder) { return TempFolder::NamesContaining(folder, ".corrupt-"); }

struct UnavailableCase {
    const char* name;
    const char* call;  // the file call that fails, empty for a directory at the store's path
    int error;
    long failures;     // how many such calls in a row fail
    bool opens;        // a retry gets through, so the file store is used
};

const UnavailableCase kUnavailable[] = {
    {"WriteAheadLogOpenFailsOnce", "open", EIO, 1, true},
    {"FirstSharedMemoryWriteFindsTheDiskFull", "shm", ENOSPC, 1, true},
    {"ReadFailsOnce", "read", EIO, 1, true},
    {"EveryOpenFails", "open", EIO, 1000, false},
    {"EveryReadFails", "read", EIO, 1000, false},
    {"DiskStaysFull", "shm", ENOSPC, 1000, false},
    {"DirectoryInTheWay", "", 0, 0, false},
};

class SqliteUnavailableFileTest : public testing::TestWithParam<UnavailableCase> {
protected:
    ~SqliteUnavailableFileTest() override { FileFaults::Disarm(); }
};

// A file that could not be opened or read is never moved aside nor written over: a retry gets
// through, or the run goes on in memory, says so in one line, and the file is found whole later.
TEST_P(SqliteUnavailableFileTest, IsRetriedThenLeftAsItIs) {
    const UnavailableCase& c = GetParam();
    TempFolder folder;
    const fs::path file = folder.Path() / SqlitePreferenceStore::kFileName;
    if (*c.call == '\0') {
        fs::create_directory(file);
        TempFolder::WriteBytes(file / "inside.txt", "kept");
    } else {
        WriteBalances(folder.Path());
    }

    FileFaults::Arm(c.call == std::string("open") && c.failures == 1 ? 1 : 0, c.error, c.call, c.failures);
    Log::BeginCapture();
    auto store = SqlitePreferenceStore::OpenInFolder(folder.Path());
    const std::vector<std::string> lines = Log::EndCapture();
    EXPECT_TRUE(*c.call == '\0' || FileFaults::Delivered());
    FileFaults::Disarm();

    EXPECT_TRUE(AsideNames(folder.Path()).empty());
    EXPECT_EQ(IsSqliteStore(store), c.opens);
    if (c.opens) {
        EXPECT_TRUE(lines.empty()) << lines.front();
        EXPECT_EQ(store->GetInt("cash"), 550);
    } else {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines.front().find("left as it is"), std::string::npos) << lines.front();
        EXPECT_TRUE(store->Unkept().empty());
        store->SetInt("cash", 1);
        EXPECT_NE(store->Unkept().find("in memory only"), std::string::npos) << store->Unkept();
    }
    store.reset();
    if (*c.call == '\0') {
        EXPECT_EQ(TempFolder::ReadBytes(file / "inside.txt"), "kept");
    } else {
        EXPECT_EQ(SqlitePreferenceStore::OpenInFolder(folder.Path())->GetInt("cash"), 550);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteUnavailableFileTest, testing::ValuesIn(kUnavailable),
                         [](const testing::TestParamInfo<UnavailableCase>& info) { return info.param.name; });

// A store that cannot be created names the folder and the system's reason for it.
TEST(SqlitePreferenceStore, AStoreThatCannotBeCreatedNamesTheFoldersReason) {
    TempFolder folder;
    FileFaults::Arm(0, EROFS, "", 1'000'000);
    Log::BeginCapture();
    auto store = SqlitePreferenceStore::OpenInFolder(folder.Path());
    const std::vector<std::string> lines = Log::EndCapture();
    FileFaults::Disarm();
    EXPECT_FALSE(IsSqliteStore(store));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("cannot create files in " + folder.Path().string() + ": " + std::strerror(EROFS)),
              std::string::npos)
        << lines.front();
}

// Keys set together reach the file together or not at all, and a failure says so.
TEST(SqlitePreferenceStore, KeysSetTogetherAreOneTransaction) {
    for (const char* call : {"write", "fsync"}) {
        SCOPED_TRACE(call);
        TempFolder folder;
        WriteBalances(folder.Path());
        FileFaults::Arm(-1, 0);  // the store reaches its file through the seam
        auto store = SqlitePreferenceStore::OpenInFolder(folder.Path());
        FileFaults::Arm(0, EIO, call, 1000);
        Log::BeginCapture();
        EXPECT_FALSE(store->PutAll({{"cash", 900}, {"coins", 40}}));
        Log::EndCapture();
        FileFaults::Disarm();
        EXPECT_EQ(store->GetInt("cash"), 900) << "the change holds for the run";
        EXPECT_NE(store->Unkept().find("cannot save 2 keys together"), std::string::npos) << store->Unkept();
        store.reset();
        auto reopened = SqlitePreferenceStore::OpenInFolder(folder.Path());
        EXPECT_EQ(reopened->GetInt("cash"), 550);
        EXPECT_EQ(reopened->GetInt("coins"), 20);
        EXPECT_TRUE(reopened->Unkept().empty());
    }
}

// Every commit syncs, so a power cut right after a set cannot roll it back.
TEST(SqlitePreferenceStore, EachCommitReachesTheDiskBeforeItReturns) {
    TempFolder folder;
    FileFaults::Arm(-1, 0);  // the store reaches its file through the seam
    auto store = SqlitePreferenceStore::OpenInFolder(folder.Path());
    FileFaults::Arm(-1, 0, "fsync");
    store->SetInt("coins", 30);
    const long syncs = FileFaults::Calls();
    FileFaults::Disarm();
    EXPECT_GE(syncs, 1);
}

// Opening costs no sync beyond making a new store (its file and its folder), a commit costs one,
// and closing none: every commit is already synced into the log, which the next open reads back.
TEST(SqlitePreferenceStore, SyncsOnlyToMakeAChangeDurable) {
    TempFolder folder;
    const auto syncsOf = [](const std::function<void()>& step) {
        FileFaults::Arm(-1, 0, "fsync");
        step();
        return FileFaults::Calls();
    };
    std::shared_ptr<PreferenceStore> store;
    EXPECT_EQ(syncsOf([&] { store = SqlitePreferenceStore::OpenInFolder(folder.Path()); }), 2) << "a new store";
    ASSERT_TRUE(IsSqliteStore(store));
    EXPECT_EQ(syncsOf([&] { store->SetInt("coins", 10); }), 1) << "the first commit";
    EXPECT_EQ(syncsOf([&] { store->PutAll({{"cash", 250}, {"coins", 20}}); }), 1) << "a later commit";
    EXPECT_EQ(syncsOf([&] { store.reset(); }), 0) << "closing";
    EXPECT_EQ(syncsOf([&] { store = SqlitePreferenceStore::OpenInFolder(folder.Path()); }), 0) << "reopening";
    FileFaults::Disarm();
    EXPECT_EQ(store->GetInt("cash"), 250);
    EXPECT_EQ(store->GetInt("coins"), 20);
}

// A store opened for one commit per run keeps its log short: once it has grown, closing copies it
// into the file and removes it, instead of each later run reading back a longer one.
TEST(SqlitePreferenceStore, ALogKeptAcrossRunsStaysShort) {
    TempFolder folder;
    const fs::path log = (folder.Path() / SqlitePreferenceStore::kFileName).string() + "-wal";
    std::uintmax_t longest = 0;
    for (int run = 0; run < 200; ++run) {
        SqlitePreferenceStore::OpenInFolder(folder.Path())->PutAll({{"cash", 300 + run}, {"coins", run}});
        longest = std::max(longest, fs::exists(log) ? fs::file_size(log) : 0);
    }
    EXPECT_LT(longest, 100u * 4096u);
    EXPECT_EQ(SqlitePreferenceStore::OpenInFolder(folder.Path())->GetInt("cash"), 499);
}

// What a later open must find in `folder`: a sound, empty store that keeps what is set in it, with
// no line logged, nothing moved aside and no temporary left.
void ExpectASoundEmptyStore(const fs::path& folder) {
    Log::BeginCapture();
    auto store = SqlitePreferenceStore::OpenInFolder(folder);
    const std::vector<std::string> lines = Log::EndCapture();
    EXPECT_TRUE(lines.empty()) << lines.front();
    ASSERT_TRUE(IsSqliteStore(store));
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(AsideNames(folder).empty());
    EXPECT_TRUE(TempFolder::NamesContaining(folder, ".tmp-").empty());
    store->SetInt("coins", 7);
    store.reset();
    EXPECT_EQ(SqlitePreferenceStore::OpenInFolder(folder)->GetInt("coins"), 7);
}

// The disk stops taking anything at each file call of making a new store in turn, the cleanup
// included, as if the machine stopped there: the next open finds a sound empty store.
TEST(SqlitePreferenceStore, AStoreWhoseMakingStoppedAtAnyCallIsMadeAgain) {
    long calls = 0;
    {
        TempFolder folder;
        FileFaults::Arm(-1, 0);
        SqlitePreferenceStore::OpenInFolder(folder.Path());
        calls = FileFaults::Calls();
        FileFaults::Disarm();
    }
    ASSERT_GT(calls, 5);
    for (long stop = 0; stop < calls; ++stop) {
        SCOPED_TRACE("every call from #" + std::to_string(stop) + " on fails");
        TempFolder folder;
        FileFaults::Arm(stop, EIO, {}, 1'000'000);
        Log::BeginCapture();
        SqlitePreferenceStore::OpenInFolder(folder.Path()).reset();
        Log::EndCapture();
        FileFaults::Disarm();
        ExpectASoundEmptyStore(folder.Path());
    }
}

// Where a new store cannot be renamed into place without replacing (a file system without that
// rename), SQLite makes it in place as before.
TEST(SqlitePreferenceStore, AStoreThatCannotBeMadeBesideItsNameIsMadeInPlace) {
    TempFolder folder;
    FileFaults::Arm(0, EINVAL, "rename", 1);
    Log::BeginCapture();
    auto store = SqlitePreferenceStore::OpenInFolder(folder.Path());
    const std::vector<std::string> lines = Log::EndCapture();
    EXPECT_TRUE(FileFaults::Delivered());
    FileFaults::Disarm();
    EXPECT_TRUE(lines.empty()) << lines.front();
    ASSERT_TRUE(IsSqliteStore(store));
    store.reset();
    ExpectASoundEmptyStore(folder.Path());
}

// A power cut before the first commit loses what was written to the new store's log without a
// sync, whole or in part; the next open makes its table again.
TEST(SqlitePreferenceStore, ANewStoreWhoseUnsyncedLogWasLostIsMadeAgain) {
    struct Cut {
        const char* name;
        void (*apply)(const fs::path& log);
    };
    const Cut cuts[] = {
        {"LogGone", [](const fs::path& log) { fs::remove(log); }},
        {"OnlyTheLogHeader", [](const fs::path& log) { fs::resize_file(log, 32); }},
        {"LogCutMidFrame", [](const fs::path& log) { fs::resize_file(log, fs::file_size(log) - 100); }},
        {"LastFrameNeverWritten",
         [](const fs::path& log) {
             std::string bytes = TempFolder::ReadBytes(log);
             std::fill(bytes.end() - 4096, bytes.end(), '\0');
             TempFolder::WriteBytes(log, bytes);
         }},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        TempFolder folder;
        const fs::path file = folder.Path() / SqlitePreferenceStore::kFileName;
        ASSERT_TRUE(IsSqliteStore(SqlitePreferenceStore::OpenInFolder(folder.Path())));
        ASSERT_GT(fs::file_size(file.string() + "-wal"), 4096u);
        cut.apply(file.string() + "-wal");
        fs::remove(file.string() + "-shm");  // the index lives in memory; a power cut takes it
        ExpectASoundEmptyStore(folder.Path());
    }
}

// A stored number no float can hold is unreadable, not an infinity; it stays in the file as it is.
TEST(SqlitePreferenceStore, AFloatOutOfRangeIsUnreadableNotInfinite) {
    TempFolder folder;
    const fs::path file = folder.Path() / SqlitePreferenceStore::kFileName;
    {
        auto store = SqlitePreferenceStore::OpenInFolder(folder.Path());
        store->SetFloat("volume", 0.1f);
        store->Flush();
    }
    ReplaceStoredDouble(file, 0.1f, 1e300);
    Log::BeginCapture();
    auto store = SqlitePreferenceStore::OpenInFolder(folder.Path());
    const std::vector<std::string> lines = Log::EndCapture();
    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_EQ(store->UnreadableKeys(), std::vector<std::string>{"volume"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("unreadable value of key 'volume'"), std::string::npos) << lines.front();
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
