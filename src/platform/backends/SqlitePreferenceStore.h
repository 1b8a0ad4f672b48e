// The preference store kept in an SQLite database file in the data folder, written through on every change.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace deadeye {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens or creates kFileName in `folder` (creating the folder too). Never fails and never throws
    // away a file: one SQLite proves damaged (it is no database, or fails its integrity check) is
    // renamed with its journals to its name + ".corrupt-" + a UTC timestamp and a fresh store is
    // started. One that cannot be opened or read for any other reason is tried a few times and then
    // left as it is, and this run keeps its preferences in memory. Each of these cases logs one line.
    static std::shared_ptr<PreferenceStore> OpenInFolder(const std::filesystem::path& folder);
    // The same for a store file at an explicit path.
    static std::shared_ptr<PreferenceStore> OpenFile(const std::filesystem::path& file);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    const std::filesystem::path& File() const { return file_; }

    std::optional<PreferenceValue> Find(std::string_view key) const override;
    void Put(std::string_view key, PreferenceValue value) override;
    // One transaction, committed with a sync of the log.
    bool PutAll(PreferenceChanges changes) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    // Copies the log into the file and empties it: the file alone then holds every value.
    void Flush() override;
    std::string Unkept() const override;
    std::vector<std::string> UnreadableKeys() const override { return unreadable_; }

private:
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    // Why opening failed: SQLite's primary result code and its message.
    struct OpenError {
        int code;
        std::string message;
    };

    explicit SqlitePreferenceStore(std::filesystem::path file);
    std::optional<OpenError> Open();
    std::optional<OpenError> LastError() const;
    // SQLite's message with the system's reason, when there is one.
    std::string Describe() const;
    std::optional<OpenError> Execute(const char* sql);
    std::optional<OpenError> Prepare(const char* sql, Statement& statement);
    std::optional<OpenError> CheckIntegrity();
    std::optional<OpenError> Load();
    // Runs a prepared statement and resets it; true when it ran to its end.
    bool Step(sqlite3_stmt* statement);
    // Binds one key's row to the upsert and runs it.
    bool Bind(const std::string& key, const PreferenceValue& value);
    // Runs a prepared write; a failure is logged, never raised, since the value stays readable from
    // memory for the rest of the run.
    void Run(sqlite3_stmt* statement, std::string_view what);
    // Logs a write that did not reach the file and remembers it for Unkept().
    void Lost(std::string_view what);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    Statement upsert_;
    Statement delete_;
    Statement deleteAll_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    // Every row, so reads never touch the disk and never fail.
    MemoryPreferenceStore cache_;
    // Keeps each write to the file and to the cache one step.
    mutable std::mutex writeMutex_;
    bool checked_ = false;                 // the file passed its checks and the store is open
    std::string unkept_;                   // the first write of this run that did not reach the file
    std::vector<std::string> unreadable_;  // keys whose stored row could not be read at open
};

}  // namespace deadeye
