// The data folder lock over flock(2) on a lock file in the folder.
#include "platform/files/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace deadeye {

namespace {
// Takes an exclusive flock on a lock file in the folder and ties it to an object's lifetime.
// Acquire opens the file, checks it and polls until the lock is won or the patience runs out. On
// success the descriptor passes to the returned object, whose destructor closes it and so gives
// the lock up; the failing exits after the open close it themselves.
constexpr std::chrono::milliseconds kPollInterval{50};
}  // namespace

DataFolderLock::Attempt DataFolderLock::Acquire(const std::filesystem::path& folder, std::chrono::milliseconds patience) {
    Attempt attempt;
    std::error_code created;
    std::filesystem::create_directories(folder, created);
    if (created) {
        attempt.message = "cannot create the data folder " + folder.string() + ": " + created.message();
        return attempt;
    }
    const std::filesystem::path file = folder / kFileName;
    // O_CLOEXEC matters because a flock belongs to the open file description: a program started by
    // exec that inherited it could keep the folder locked after this process ended.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        attempt.message = "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
        return attempt;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        attempt.message = "cannot lock the data folder " + folder.string() + ": " + file.string() +
                          " is not a regular file";
        return attempt;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // The try comes before the deadline check, so a patience of zero still gets one. A
        // patience of 120 ms gives tries at about 0, 50, 100 and 150 ms.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            attempt.outcome = Outcome::Held;
            attempt.lock.reset(new DataFolderLock(fd));
            return attempt;
        }
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            ::close(fd);
            attempt.message = "cannot lock the data folder " + folder.string() + ": " + std::strerror(error);
            return attempt;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(kPollInterval);
    }
    ::close(fd);
    attempt.outcome = Outcome::InUse;
    attempt.message = "the data folder " + folder.string() + " is in use by another deadeye process";
    return attempt;
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace deadeye
