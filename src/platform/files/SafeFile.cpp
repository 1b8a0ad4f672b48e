// POSIX implementation of the safe file operations.
#include "platform/files/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/files/FileFaults.h"

namespace deadeye {

namespace {

// Reads, writes and sets aside files through POSIX calls, handing failures back as a false or
// empty result with a message. ReadAll repeats ReadOnce for errors that may pass. WriteAtomically
// and CreateWhole both build a temporary beside the target, flush it, rename it into place, sync
// the folder and then clear old temporaries; that order keeps a part-written file from appearing
// under the real name. MoveAside renames a file to a name that FreeAsideName found unused.
constexpr int kReadAttempts = 3;
// More aside names than this in one second means something is wrong with the folder.
constexpr int kAsideNameAttempts = 1000;

// Every system call goes through here so the fault seam can make any one of them fail.
template <class Call>
auto Guarded(const char* name, Call&& call) -> decltype(call()) {
    // An injected fault looks like a real one: errno is set, -1 comes back and the call itself is
    // skipped. So `call` must return a type in which -1 means failure.
    if (const int error = FileFaults::Check(name)) {
        errno = error;
        return static_cast<decltype(call())>(-1);
    }
    return call();
}

std::string Reason(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    // A bare name such as "save.dat" has an empty parent path, which cannot be opened as a folder.
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

enum class NameState { Free, Taken, Unknown };

// Uses lstat, so even a dangling link counts as taken. Only ENOENT proves a name free; another
// error, such as a denied permission, gives Unknown so that callers stop instead of using a name
// that may be in use. `error` is left untouched for Taken.
NameState StateOfName(const std::string& path, int& error) {
    struct stat info{};
    if (Guarded("lstat", [&] { return ::lstat(path.c_str(), &info); }) == 0) return NameState::Taken;
    error = errno;
    return error == ENOENT ? NameState::Free : NameState::Unknown;
}

// For places where the result of close no longer changes the outcome. It may overwrite errno, so
// callers take the code they want to report first.
void CloseQuietly(int fd) { Guarded("close", [&] { return ::close(fd); }); }

// One attempt at reading the file whole. `retry` says whether another attempt may go better.
std::optional<std::vector<std::uint8_t>> ReadOnce(const std::filesystem::path& file, std::string& error,
                                                  SafeFile::ReadFailure& failure, bool& retry) {
    retry = false;
    // Non-blocking so that opening a FIFO returns at once; it is refused below.
    const int fd = Guarded("open", [&] { return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0) {
        const int code = errno;
        failure = code == ENOENT ? SafeFile::ReadFailure::Missing : SafeFile::ReadFailure::Unreadable;
        error = code == ENOENT ? "no file " + file.string() : Reason("cannot open", file, code);
        // A missing file is a settled answer, while other open errors may pass, so ReadAll tries
        // those again.
        retry = code != ENOENT;
        return std::nullopt;
    }
    struct stat info{};
    if (Guarded("fstat", [&] { return ::fstat(fd, &info); }) != 0) {
        const int code = errno;
        CloseQuietly(fd);
        failure = SafeFile::ReadFailure::Unreadable;
        error = Reason("cannot inspect", file, code);
        retry = true;
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        CloseQuietly(fd);
        failure = SafeFile::ReadFailure::NotARegularFile;
        error = file.string() + " is not a regular file";
        return std::nullopt;
    }
    // Refuses by the reported size before any byte is read. Like a wrong kind of file, this leaves
    // `retry` false, since another attempt would most likely find the same.
    if (static_cast<std::uintmax_t>(info.st_size) > SafeFile::kMaxReadBytes) {
        CloseQuietly(fd);
        failure = SafeFile::ReadFailure::TooLarge;
        error = file.string() + " is too large (" + std::to_string(info.st_size) + " bytes, at most " +
                std::to_string(SafeFile::kMaxReadBytes) + ")";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[16384];
    for (;;) {
        const ssize_t n = Guarded("read", [&] { return ::read(fd, buffer, sizeof buffer); });
        // An interrupted read took nothing, so it is simply repeated and the bytes gathered so far
        // stay valid.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            CloseQuietly(fd);
            failure = SafeFile::ReadFailure::Unreadable;
            error = Reason("cannot read", file, code);
            retry = true;
            return std::nullopt;
        }
        if (n == 0) break;
        // The size from fstat was only a snapshot, so the bound is checked again before each chunk
        // is added. A file of exactly kMaxReadBytes still passes.
        if (bytes.size() + static_cast<std::size_t>(n) > SafeFile::kMaxReadBytes) {
            CloseQuietly(fd);
            failure = SafeFile::ReadFailure::TooLarge;
            error = file.string() + " grew past " + std::to_string(SafeFile::kMaxReadBytes) + " bytes while read";
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    CloseQuietly(fd);
    return bytes;
}

// A new temporary file beside `file` named as RemoveLeftoverTemporaries expects; its descriptor,
// or -1 with the reason.
int MakeTemporary(const std::filesystem::path& file, std::string& temporary, std::string& error) {
    const std::filesystem::path folder = FolderOf(file);
    // For "save.dat" the pattern is ".save.dat.tmp-XXXXXX"; mkstemp overwrites the six X in place,
    // so `temporary` then holds the real name. Staying in the target's folder lets the later
    // rename work, as rename cannot cross file systems.
    temporary = (folder / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = Guarded("mkstemp", [&] { return ::mkstemp(temporary.data()); });
    if (fd < 0) error = Reason("cannot create a temporary file in", folder, errno);
    return fd;
}

// The rename that put `file` in place must itself reach the disk, or a power cut could undo it.
bool SyncFolderOf(const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path folder = FolderOf(file);
    const int dir = Guarded("open", [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (dir < 0) {
        // This runs after the rename, so the message says that the file was written even though
        // the caller reports failure.
        error = Reason("wrote " + file.string() + " but cannot open its folder to sync it,", folder, errno);
        return false;
    }
    if (Guarded("fsync", [&] { return ::fsync(dir); }) != 0) {
        error = Reason("wrote " + file.string() + " but cannot sync its folder", folder, errno);
        ::close(dir);
        return false;
    }
    ::close(dir);
    return true;
}

// Removes the temporaries an interrupted write of `file` left in its folder.
void RemoveLeftoverTemporaries(const std::filesystem::path& file) {
    const std::string prefix = "." + file.filename().string() + ".tmp-";
    const std::filesystem::path folder = FolderOf(file);
    // Asks the seam directly because opendir signals failure with a null pointer, not the -1 that
    // Guarded returns.
    if (FileFaults::Check("opendir")) return;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;  // the save itself is whole; the leftovers wait for the next one
    // Names are gathered first so that the folder is not changed while it is being listed.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // Exactly six characters must follow the prefix, as mkstemp makes them: for "save.dat",
        // ".save.dat.tmp-a1B2c3" matches and ".save.dat.tmp-old" does not.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) leftovers.push_back(name);
    }
    ::closedir(listing);
    for (const std::string& name : leftovers) {
        const std::filesystem::path leftover = folder / name;
        std::string notRegular;
        // A folder or link that happens to match is kept. A failed unlink is ignored, as the save
        // has already succeeded.
        if (SafeFile::IsRegularFile(leftover, notRegular)) Guarded("unlink", [&] { return ::unlink(leftover.c_str()); });
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> SafeFile::ReadAll(const std::filesystem::path& file, std::string& error,
                                                           ReadFailure* failure) {
    ReadFailure why = ReadFailure::Unreadable;
    for (int attempt = 1;; ++attempt) {
        bool retry = false;
        // When a later attempt succeeds, `error` still holds the text of the failed one, so only
        // the return value tells success.
        if (auto bytes = ReadOnce(file, error, why, retry)) return bytes;
        if (!retry || attempt == kReadAttempts) break;
        // Waits 10 ms after the first failure and 20 ms after the second; the third ends the loop
        // without a wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
    }
    if (failure) *failure = why;
    return std::nullopt;
}

bool SafeFile::IsRegularFile(const std::filesystem::path& path, std::string& error) {
    struct stat info{};
    if (Guarded("lstat", [&] { return ::lstat(path.c_str(), &info); }) != 0) {
        error = Reason("cannot inspect", path, errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        return false;
    }
    return true;
}

bool SafeFile::WriteAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error) {
    int nameError = 0;
    const NameState target = StateOfName(file.string(), nameError);
    if (target == NameState::Unknown) {
        error = Reason("cannot inspect", file, nameError);
        return false;
    }
    // A rename would replace a link or FIFO itself instead of writing through it, so such a target
    // is refused before a temporary is made.
    if (target == NameState::Taken && !IsRegularFile(file, error)) {
        error += "; it is left alone";
        return false;
    }
    std::string temporary;
    const int fd = MakeTemporary(file, temporary, error);
    if (fd < 0) return false;
    // `code` is passed by value, which saves errno before close and unlink can change it. `open`
    // is false once close has been tried, because closing the same number again could hit a
    // descriptor that another thread has just been given.
    const auto discard = [&](const std::string& what, const std::filesystem::path& about, int code, bool open) {
        error = Reason(what, about, code);
        if (open) CloseQuietly(fd);
        Guarded("unlink", [&] { return ::unlink(temporary.c_str()); });
        return false;
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from `written`. Empty
        // `bytes` skip it and give an empty file.
        const ssize_t n = Guarded("write", [&] { return ::write(fd, bytes.data() + written, bytes.size() - written); });
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno; it is reported as a full disk, which also keeps the
        // loop from running forever.
        if (n <= 0) return discard("cannot write", temporary, n < 0 ? errno : ENOSPC, true);
        written += static_cast<std::size_t>(n);
    }
    // The bytes must reach the disk before the rename, or a power cut could leave the real name on
    // a file with missing contents.
    if (Guarded("fsync", [&] { return ::fsync(fd); }) != 0) return discard("cannot flush", temporary, errno, true);
    if (Guarded("close", [&] { return ::close(fd); }) != 0) return discard("cannot flush", temporary, errno, false);
    if (Guarded("rename", [&] { return ::rename(temporary.c_str(), file.c_str()); }) != 0) {
        return discard("cannot replace", file, errno, false);
    }
    // No discard from here on: the temporary's name is gone and the new file is already in place.
    if (!SyncFolderOf(file, error)) return false;
    RemoveLeftoverTemporaries(file);
    return true;
}

bool SafeFile::CreateWhole(const std::filesystem::path& file, const Filler& fill, std::string& error) {
    std::string temporary;
    const int fd = MakeTemporary(file, temporary, error);
    if (fd < 0) return false;
    // Only the reserved name is needed, since `fill` works by path and meets an existing empty
    // file there.
    CloseQuietly(fd);
    const auto discard = [&](std::string reason) {
        error = std::move(reason);
        Guarded("unlink", [&] { return ::unlink(temporary.c_str()); });
        return false;
    };
    std::string fillError;
    if (!fill(temporary, fillError)) return discard(fillError);
    // Opened afresh because `fill` wrote through its own handle and may even have put another file
    // under the name. fsync flushes the file's data whichever descriptor wrote it, and O_NOFOLLOW
    // refuses a link left there.
    const int filled = Guarded("open", [&] { return ::open(temporary.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC); });
    if (filled < 0) return discard(Reason("cannot open", temporary, errno));
    if (Guarded("fsync", [&] { return ::fsync(filled); }) != 0) {
        const int code = errno;
        CloseQuietly(filled);
        return discard(Reason("cannot flush", temporary, code));
    }
    if (Guarded("close", [&] { return ::close(filled); }) != 0) return discard(Reason("cannot flush", temporary, errno));
    // Never over a file that appeared meanwhile: what it holds would be lost.
    if (Guarded("rename", [&] {
            // RENAME_NOREPLACE makes the check and the rename one step in the kernel. If `file`
            // exists the call fails with EEXIST and the temporary is discarded.
            return ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
        }) != 0) {
        return discard(Reason("cannot create", file, errno));
    }
    if (!SyncFolderOf(file, error)) return false;
    RemoveLeftoverTemporaries(file);
    return true;
}

std::string SafeFile::WhyNotWritable(const std::filesystem::path& folder) {
    // Making an entry in a folder takes search permission as well as write permission, hence both
    // flags.
    if (Guarded("access", [&] { return ::access(folder.c_str(), W_OK | X_OK); }) == 0) return {};
    return Reason("cannot create files in", folder, errno);
}

std::string SafeFile::UtcTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::optional<std::filesystem::path> SafeFile::FreeAsideName(const std::filesystem::path& file,
                                                             const std::vector<std::string>& companionSuffixes,
                                                             std::string& error) {
    // The stamp is taken once, so all candidates share it even when the search crosses into the
    // next second.
    const std::string base = file.string() + ".corrupt-" + UtcTimestamp();
    std::string candidate = base;
    for (int attempt = 1; attempt <= kAsideNameAttempts; ++attempt) {
        int code = 0;
        NameState state = StateOfName(candidate, code);
        for (const std::string& suffix : companionSuffixes) {
            // A candidate is good only if its companions are free too: with suffix "-wal", a taken
            // "<candidate>-wal" rejects a free "<candidate>". The first name that is not free
            // settles the state and skips the remaining suffixes.
            if (state == NameState::Free) state = StateOfName(candidate + suffix, code);
        }
        if (state == NameState::Free) return candidate;
        if (state == NameState::Unknown) {
            error = Reason("cannot search the folder", FolderOf(file), code);
            return std::nullopt;
        }
        // The first try tests the bare stamp, the second adds "-1", and the thousandth and last
        // tests "-999".
        candidate = base + "-" + std::to_string(attempt);
    }
    error = "no free name to keep " + file.string() + " aside after " + std::to_string(kAsideNameAttempts) + " tries";
    return std::nullopt;
}

std::optional<std::filesystem::path> SafeFile::MoveAside(const std::filesystem::path& file, std::string& error) {
    if (!IsRegularFile(file, error)) return std::nullopt;
    // No companion suffixes are passed, so only the file's own new name has to be free.
    const std::optional<std::filesystem::path> aside = FreeAsideName(file, {}, error);
    if (!aside) return std::nullopt;
    if (Guarded("rename", [&] { return ::rename(file.c_str(), aside->c_str()); }) != 0) {
        error = Reason("cannot move aside", file, errno);
        return std::nullopt;
    }
    return aside;
}

}  // namespace deadeye
