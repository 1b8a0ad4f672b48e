// An exclusive hold on a data folder for a whole run, so that two game processes or tools never
// write the same save file and preference store at once.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace deadeye {

class DataFolderLock {
public:
    // The lock file inside the folder. It stays after the run: removing it could let a process
    // that is waiting on the old file and one that creates a new file both believe they hold it.
    static constexpr const char* kFileName = ".deadeye.lock";

    enum class Outcome {
        Held,       // this process holds the folder until the lock is destroyed
        InUse,      // another process kept it for the whole wait
        Unavailable // no lock file can be made there (the folder is missing or read-only)
    };
    struct Attempt {
        Outcome outcome = Outcome::Unavailable;
        std::unique_ptr<DataFolderLock> lock;  // set when held
        std::string message;                   // says why when not held, naming the folder
    };

    // Creates the folder when missing, then waits up to `patience` for the lock.
    static Attempt Acquire(const std::filesystem::path& folder, std::chrono::milliseconds patience);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace deadeye
