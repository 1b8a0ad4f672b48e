// The SQLite preference store: opening with an integrity check, moving a bad file aside, and write-through sets.
#include "platform/backends/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

#include "platform/backends/SqliteFaultVfs.h"
#include "platform/files/SafeFile.h"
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

// A log file this long is copied into the database file and removed at close. Every open reads the
// log back whole (about a microsecond a 4 KiB page) and a copy costs two syncs and a new log, so
// the log is kept short but not copied at every close.
constexpr std::uintmax_t kLogBytesBeforeCopy = 256 * 1024;

// How often opening is tried before the file is given up for this run, and the pause between tries.
constexpr int kOpenAttempts = 3;
constexpr std::chrono::milliseconds kOpenRetryPause{50};

// Only SQLite's own verdict that the file is damaged lets it be moved aside; every other failure
// (I/O errors, a full disk, a file that cannot be opened, a lock held elsewhere) says nothing about
// its contents, so the file stays where it is.
bool IsDamaged(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// Renames the file and its companions to one free aside name; returns that name, or sets `failure`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& failure) {
    if (!SafeFile::IsRegularFile(file, failure)) return std::nullopt;
    const std::optional<std::filesystem::path> aside =
        SafeFile::FreeAsideName(file, {std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes)}, failure);
    if (!aside) return std::nullopt;
    std::error_code error;
    std::filesystem::rename(file, *aside, error);
    if (error) {
        failure = error.message();
        return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::symlink_status(companion, error).type() == std::filesystem::file_type::not_found) continue;
        std::filesystem::rename(companion, aside->string() + suffix, error);
        if (error) {
            // A stale journal left beside a fresh database would be replayed into it or lost.
            failure = "moved the database to " + aside->string() + " but not " + companion.string() + ": " +
                      error.message();
            return std::nullopt;
        }
    }
    return aside;
}

// True unless the store's file and every companion of it are known to be absent.
bool AnythingAt(const std::filesystem::path& file) {
    const auto present = [&](const char* suffix) {
        std::error_code error;
        return std::filesystem::symlink_status(file.string() + suffix, error).type() !=
               std::filesystem::file_type::not_found;
    };
    return present("") || std::any_of(std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes), present);
}

// Writes an empty database already in WAL mode to `temporary`, straight into the file with neither
// a journal nor a sync: it is unfinished until it is synced whole and renamed to the store's name.
bool WriteEmptyStore(const std::filesystem::path& temporary, std::string& error) {
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE, SqliteFaultVfs::NameForOpen());
    std::string mode;
    if (code == SQLITE_OK) {
        code = sqlite3_exec(
            db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;",
            [](void* into, int, char** values, char**) {
                *static_cast<std::string*>(into) = values[0] != nullptr ? values[0] : "";
                return 0;
            },
            &mode, nullptr);
    }
    if (code != SQLITE_OK) error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    else if (mode != "wal") error = "no write-ahead log on this file system";
    sqlite3_close(db);
    return code == SQLITE_OK && mode == "wal";
}

std::shared_ptr<PreferenceStore> MemoryOnly(const std::filesystem::path& file) {
    return std::make_shared<MemoryPreferenceStore>("preferences are kept in memory only: " + file.string() +
                                                   " could not be used");
}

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
            // A number no float can hold would read back as an infinity it never was.
            const double value = sqlite3_column_double(row, 2);
            if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
            return static_cast<float>(value);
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
        return MemoryOnly(folder / kFileName);
    }
    return OpenFile(folder / kFileName);
}

std::shared_ptr<PreferenceStore> SqlitePreferenceStore::OpenFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::optional<OpenError> failure;
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        std::shared_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file));
        failure = store->Open();
        if (!failure) return store;
        if (IsDamaged(failure->code)) break;
        if (attempt < kOpenAttempts) std::this_thread::sleep_for(kOpenRetryPause * attempt);
    }
    if (!IsDamaged(failure->code)) {
        Log::Line("Preferences: ", name, " cannot be opened (", failure->message, ", ", kOpenAttempts,
                  " tries); it is left as it is and this run keeps preferences in memory only");
        return MemoryOnly(file);
    }
    std::string moveFailure;
    std::optional<std::filesystem::path> aside = MoveAside(file, moveFailure);
    if (!aside) {
        Log::Line("Preferences: ", name, " is damaged (", failure->message, ") and cannot be moved aside (", moveFailure,
                  "); this run keeps preferences in memory only");
        return MemoryOnly(file);
    }
    std::shared_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file));
    if (std::optional<OpenError> freshFailure = store->Open()) {
        Log::Line("Preferences: ", name, " is damaged (", failure->message, "); moved it to ", aside->string(),
                  " but cannot start a fresh store (", freshFailure->message,
                  "); this run keeps preferences in memory only");
        return MemoryOnly(file);
    }
    Log::Line("Preferences: ", name, " is damaged (", failure->message, "); moved it to ", aside->string(),
              " and started a fresh store");
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    delete_.reset();
    deleteAll_.reset();
    // Closing copies the log into the file and removes it when the log has grown long, and after a
    // failed write: a commit whose sync failed may still be whole in the log, where the next open
    // would find it, while the copy takes only the commits known to be kept. A copy is only ever
    // made into a file that has passed its checks.
    std::error_code noLog;
    const bool longLog = std::filesystem::file_size(file_.string() + "-wal", noLog) >= kLogBytesBeforeCopy && !noLog;
    if (checked_ && (longLog || !unkept_.empty())) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_close(db_);
}

std::optional<SqlitePreferenceStore::OpenError> SqlitePreferenceStore::LastError() const {
    if (db_ == nullptr) return OpenError{SQLITE_NOMEM, "out of memory"};
    return OpenError{sqlite3_errcode(db_) & 0xff, Describe()};
}

std::string SqlitePreferenceStore::Describe() const {
    std::string message = sqlite3_errmsg(db_);
    // SQLite's text is the same for every errno; the system's reason tells a full disk from a bad one.
    if (const int error = sqlite3_system_errno(db_)) message += std::string(": ") + std::strerror(error);
    return message;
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
    // A new store is made whole beside its name and renamed into place, so that a crash while it is
    // made never leaves a half-made file that would read as damaged. When that cannot be done,
    // SQLite creates the file in place, and the open below reports what stands in the way.
    std::string notMadeWhole;
    const bool madeEmpty = !AnythingAt(file_) && SafeFile::CreateWhole(file_, WriteEmptyStore, notMadeWhole);
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        SqliteFaultVfs::NameForOpen()) != SQLITE_OK) {
        // SQLite's errno is that of its last fallback (often "no such file"), not why the file
        // could not be created; the folder tells.
        const std::string folderProblem = SafeFile::WhyNotWritable(file_.has_parent_path() ? file_.parent_path() : ".");
        if (!folderProblem.empty()) return OpenError{sqlite3_errcode(db_) & 0xff, folderProblem};
        return LastError();
    }
    // Closing leaves the write-ahead log as it is: every commit in it is synced, so it is as durable
    // as the file, and the next open reads it back. Copying it into the file at each close would
    // cost two syncs and a new log with two more at the next run's first commit; the copy happens
    // when the log has grown (see the destructor) or on Flush.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Waits out another connection's short write lock instead of failing at once.
    sqlite3_busy_timeout(db_, 2000);
    if (auto failure = CheckIntegrity()) return failure;
    // WAL keeps the file sound through a crash mid-write; FULL syncs the log at every commit, so a
    // pay that was reported kept survives a power cut as surely as the save file written with it.
    // A store just made holds nothing to lose, so its table goes into the log unsynced: the first
    // commit's sync makes it durable along with that commit, and a crash before one leaves a store
    // without the table, which the next open creates again.
    if (auto failure = Execute(madeEmpty ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;"
                                         : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;")) {
        return failure;
    }
    if (auto failure = Execute(kSchema)) return failure;
    if (madeEmpty) {
        if (auto failure = Execute("PRAGMA synchronous=FULL;")) return failure;
    }
    if (auto failure = Prepare("INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                               upsert_)) {
        return failure;
    }
    if (auto failure = Prepare("DELETE FROM prefs WHERE key = ?1", delete_)) return failure;
    if (auto failure = Prepare("DELETE FROM prefs", deleteAll_)) return failure;
    if (auto failure = Prepare("BEGIN IMMEDIATE", begin_)) return failure;
    if (auto failure = Prepare("COMMIT", commit_)) return failure;
    if (auto failure = Prepare("ROLLBACK", rollback_)) return failure;
    if (auto failure = Load()) return failure;
    checked_ = true;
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
    if (report == "ok") return std::nullopt;
    // A page the check could not read is reported in its text with the error code; only when
    // every page was read is the report proof of damage.
    static constexpr std::string_view kCodeMark = "error code=";
    for (std::size_t at = report.find(kCodeMark); at != std::string::npos; at = report.find(kCodeMark, at + 1)) {
        const int pageCode = std::atoi(report.c_str() + at + kCodeMark.size()) & 0xff;
        if (!IsDamaged(pageCode)) return OpenError{pageCode, "cannot read the whole file to check it: " + report};
    }
    return OpenError{SQLITE_CORRUPT, "integrity check failed: " + report};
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
            unreadable_.push_back(std::string(key));
            Log::Line("Preferences: ignoring the unreadable value of key '", key, "' in ", file_.string());
        }
    }
    if (code != SQLITE_DONE) return LastError();
    return std::nullopt;
}

bool SqlitePreferenceStore::Step(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

void SqlitePreferenceStore::Lost(std::string_view what) {
    const std::string reason = "cannot " + std::string(what) + " in " + file_.string() + " (" + Describe() + ")";
    Log::Line("Preferences: ", reason, "; the change holds for this run only");
    if (unkept_.empty()) unkept_ = reason;
}

void SqlitePreferenceStore::Run(sqlite3_stmt* statement, std::string_view what) {
    if (!Step(statement)) Lost(what);
}

std::optional<PreferenceValue> SqlitePreferenceStore::Find(std::string_view key) const { return cache_.Find(key); }

void SqlitePreferenceStore::Put(std::string_view key, PreferenceValue value) {
    PreferenceChanges changes;
    changes.emplace_back(std::string(key), std::move(value));
    PutAll(std::move(changes));
}

bool SqlitePreferenceStore::Bind(const std::string& key, const PreferenceValue& value) {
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
    return Step(statement);
}

bool SqlitePreferenceStore::PutAll(PreferenceChanges changes) {
    std::lock_guard lock(writeMutex_);
    bool written = Step(begin_.get());
    for (const auto& [key, value] : changes) written = written && Bind(key, value);
    written = written && Step(commit_.get());
    if (!written) {
        Lost(changes.size() == 1 ? "save a key" : "save " + std::to_string(changes.size()) + " keys together");
        if (!sqlite3_get_autocommit(db_)) Step(rollback_.get());
    }
    for (auto& [key, value] : changes) cache_.Put(key, std::move(value));
    return written;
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

std::string SqlitePreferenceStore::Unkept() const {
    std::lock_guard lock(writeMutex_);
    return unkept_;
}

void SqlitePreferenceStore::Flush() {
    std::lock_guard lock(writeMutex_);
    // A checkpoint syncs the log, copies it into the database file, syncs that and empties the log,
    // so the file alone holds every value.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
        Log::Line("Preferences: cannot flush ", file_.string(), " (", Describe(), ")");
    }
}

}  // namespace deadeye
