// POSIX implementation of the safe file operations.
#include "platform/files/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>

namespace deadeye {

namespace {
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

std::string Reason(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}
}  // namespace

std::optional<std::vector<std::uint8_t>> SafeFile::ReadAll(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = Exists(file) ? Reason("cannot open", file) : "no file " + file.string();
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = Reason("cannot read", file);
        return std::nullopt;
    }
    return bytes;
}

bool SafeFile::WriteAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = Reason("cannot create a temporary file in", folder);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Reason("cannot write", temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = Reason("cannot flush", temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = Reason("cannot replace", file);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself must reach the disk, or a power cut could bring the old name back.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string SafeFile::UtcTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::filesystem::path SafeFile::FreeAsideName(const std::filesystem::path& file,
                                              const std::vector<std::string>& companionSuffixes) {
    const std::string base = file.string() + ".corrupt-" + UtcTimestamp();
    std::string candidate = base;
    for (int attempt = 1;; ++attempt) {
        bool taken = Exists(candidate);
        for (const std::string& suffix : companionSuffixes) taken = taken || Exists(candidate + suffix);
        if (!taken) return candidate;
        candidate = base + "-" + std::to_string(attempt);
    }
}

std::optional<std::filesystem::path> SafeFile::MoveAside(const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path aside = FreeAsideName(file);
    std::error_code failure;
    std::filesystem::rename(file, aside, failure);
    if (failure) {
        error = "cannot move " + file.string() + " aside: " + failure.message();
        return std::nullopt;
    }
    return aside;
}

}  // namespace deadeye
