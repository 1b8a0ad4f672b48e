// The SQLite preference store: opening with an integrity check, moving a bad file aside, and write-through sets.
#include "platform/backends/SqlitePreferenceStore.h"

#include "platform/files/SafeFile.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <limits>

#include "platform/log/Log.h"

namespace deadeye {

namespace {

// `value` has no declared type so each row keeps the storage class it was written with.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), "
    "value)";

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Codes that say the file is sound but unavailable right now (another process holds it, memory or
// disk is full): such a file stays where it is.
bool IsTransient(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM || code == SQLITE_FULL;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// Renames the file and its companions to one free aside name; returns that name, or sets `failure`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& failure) {
    const std::filesystem::path aside = SafeFile::FreeAsideName(file, {std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes)});
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        failure = error.message();
        return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = file.string() + suffix;
        if (!Exists(companion)) continue;
        std::filesystem::rename(companion, aside.string() + suffix, error);
        if (error) {
            // A stale journal left beside a fresh database would be replayed into it or lost.
            failure = "moved the database to " + aside.string() + " but not " + companion.string() + ": " +
                      error.message();
            return std::nullopt;
        }
    }
    return aside;
}

std::shared_ptr<PreferenceStore> MemoryOnly() { return std::make_shared<MemoryPreferenceStore>(); }

std::string_view ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

// A row's value in the type its `type` column names, or nothing when the row does not fit it.
std::optional<PreferenceValue> DecodeRow(sqlite3_stmt* row) {
    const std::string_view type = ColumnText(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    if (type == "float") {
        // SQLite stores a NaN as NULL.
        if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
            return static_cast<float>(sqlite3_column_double(row, 2));
        }
    }
    if (type == "string" && storage == SQLITE_TEXT) return std::string(ColumnText(row, 2));
    return std::nullopt;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // Byte lengths are given explicitly so keys and values may hold any bytes, NUL included.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::shared_ptr<PreferenceStore> SqlitePreferenceStore::OpenInFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Line("Preferences: cannot create the folder ", folder.string(), " (", error.message(),
                  "); this run keeps preferences in memory only");
        return MemoryOnly();
    }
    return OpenFile(folder / kFileName);
}

std::shared_ptr<PreferenceStore> SqlitePreferenceStore::OpenFile(const std::filesystem::path& file) {
    std::shared_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file));
    std::optional<OpenError> failure = store->Open();
    if (!failure) return store;
    store.reset();  // closes the file before it is moved

    const std::string name = file.string();
    if (IsTransient(failure->code)) {
        Log::Line("Preferences: ", name, " is unavailable (", failure->message,
                  "); this run keeps preferences in memory only");
        return MemoryOnly();
    }
    std::string moveFailure;
    std::optional<std::filesystem::path> aside = MoveAside(file, moveFailure);
    if (!aside) {
        Log::Line("Preferences: ", name, " cannot be opened (", failure->message, ") nor moved aside (", moveFailure,
                  "); this run keeps preferences in memory only");
        return MemoryOnly();
    }
    store.reset(new SqlitePreferenceStore(file));
    if (std::optional<OpenError> freshFailure = store->Open()) {
        Log::Line("Preferences: ", name, " cannot be opened (", failure->message, "); moved it to ", aside->string(),
                  " but cannot start a fresh store (", freshFailure->message,
                  "); this run keeps preferences in memory only");
        return MemoryOnly();
    }
    Log::Line("Preferences: ", name, " cannot be opened (", failure->message, "); moved it to ", aside->string(),
              " and started a fresh store");
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    upsert_.reset();
    delete_.reset();
    deleteAll_.reset();
    sqlite3_close(db_);
}

std::optional<SqlitePreferenceStore::OpenError> SqlitePreferenceStore::LastError() const {
    if (db_ == nullptr) return OpenError{SQLITE_NOMEM, "out of memory"};
    return OpenError{sqlite3_errcode(db_) & 0xff, sqlite3_errmsg(db_)};
}

std::optional<SqlitePreferenceStore::OpenError> SqlitePreferenceStore::Execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return LastError();
    return std::nullopt;
}

std::optional<SqlitePreferenceStore::OpenError> SqlitePreferenceStore::Prepare(const char* sql, Statement& statement) {
    sqlite3_stmt* prepared = nullptr;
    const int code = sqlite3_prepare_v2(db_, sql, -1, &prepared, nullptr);
    statement.reset(prepared);
    if (code != SQLITE_OK) return LastError();
    return std::nullopt;
}

std::optional<SqlitePreferenceStore::OpenError> SqlitePreferenceStore::Open() {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        return LastError();
    }
    // Closing checkpoints the write-ahead log into the file and deletes it; until the file has passed
    // its checks that would fold a log into a damaged file, or drop it, so it stays off.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Waits out another connection's short write lock instead of failing at once.
    sqlite3_busy_timeout(db_, 2000);
    if (auto failure = CheckIntegrity()) return failure;
    // WAL keeps the file sound through a crash mid-write; NORMAL syncs at checkpoints rather than on
    // every set, so a set survives a crash of the game at once and a power cut after Flush.
    if (auto failure = Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;")) return failure;
    if (auto failure = Execute(kSchema)) return failure;
    if (auto failure = Prepare("INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                               upsert_)) {
        return failure;
    }
    if (auto failure = Prepare("DELETE FROM prefs WHERE key = ?1", delete_)) return failure;
    if (auto failure = Prepare("DELETE FROM prefs", deleteAll_)) return failure;
    if (auto failure = Load()) return failure;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
}

std::optional<SqlitePreferenceStore::OpenError> SqlitePreferenceStore::CheckIntegrity() {
    Statement check;
    if (auto failure = Prepare("PRAGMA integrity_check", check)) return failure;
    std::string report;
    int code;
    while ((code = sqlite3_step(check.get())) == SQLITE_ROW) {
        if (!report.empty()) report += "; ";
        report += ColumnText(check.get(), 0);
    }
    if (code != SQLITE_DONE) return LastError();
    if (report != "ok") return OpenError{SQLITE_CORRUPT, "integrity check failed: " + report};
    return std::nullopt;
}

std::optional<SqlitePreferenceStore::OpenError> SqlitePreferenceStore::Load() {
    Statement rows;
    if (auto failure = Prepare("SELECT key, type, value FROM prefs", rows)) return failure;
    int code;
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const std::string_view key = ColumnText(rows.get(), 0);
        if (std::optional<PreferenceValue> value = DecodeRow(rows.get())) {
            cache_.Put(key, std::move(*value));
        } else {
            // Left in the file untouched; the next set of the key replaces it.
            Log::Line("Preferences: ignoring the unreadable value of key '", key, "' in ", file_.string());
        }
    }
    if (code != SQLITE_DONE) return LastError();
    return std::nullopt;
}

void SqlitePreferenceStore::Run(sqlite3_stmt* statement, std::string_view what) {
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::Line("Preferences: cannot ", what, " in ", file_.string(), " (", sqlite3_errmsg(db_),
                  "); the change holds for this run only");
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

std::optional<PreferenceValue> SqlitePreferenceStore::Find(std::string_view key) const { return cache_.Find(key); }

void SqlitePreferenceStore::Put(std::string_view key, PreferenceValue value) {
    std::lock_guard lock(writeMutex_);
    sqlite3_stmt* statement = upsert_.get();
    BindText(statement, 1, key);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_text(statement, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(statement, 3, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_text(statement, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(statement, 3, *real);
    } else {
        sqlite3_bind_text(statement, 2, "string", -1, SQLITE_STATIC);
        BindText(statement, 3, std::get<std::string>(value));
    }
    Run(statement, "save a key");
    cache_.Put(key, std::move(value));
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(writeMutex_);
    BindText(delete_.get(), 1, key);
    Run(delete_.get(), "delete a key");
    cache_.DeleteKey(key);
}

void SqlitePreferenceStore::DeleteAll() {
    std::lock_guard lock(writeMutex_);
    Run(deleteAll_.get(), "delete all keys");
    cache_.DeleteAll();
}

std::vector<std::string> SqlitePreferenceStore::Keys() const { return cache_.Keys(); }

void SqlitePreferenceStore::Flush() {
    std::lock_guard lock(writeMutex_);
    // A checkpoint syncs the log and copies it into the database file.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) {
        Log::Line("Preferences: cannot flush ", file_.string(), " (", sqlite3_errmsg(db_), ")");
    }
}

}  // namespace deadeye
