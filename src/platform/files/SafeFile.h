// File operations that never leave a torn or silently lost file: bounded whole reads of regular
// files, atomic replacement and creation (temporary, flush, rename, folder sync), keeping a bad file aside.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace deadeye {

class SafeFile {
public:
    // No file the game writes comes near this; anything larger is refused unread.
    static constexpr std::uintmax_t kMaxReadBytes = 4u << 20;
    // Why a read gave nothing. Only a missing file says nothing about the file's contents.
    enum class ReadFailure { Missing, NotARegularFile, TooLarge, Unreadable };

    // The whole file, or nullopt with the reason. Only regular files up to kMaxReadBytes are
    // read; an open or read error is retried a few times before it is given up.
    static std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& file, std::string& error,
                                                            ReadFailure* failure = nullptr);

    // Replaces the file so that a crash at any moment leaves either the old or the new bytes.
    // Refuses a path that holds anything but a regular file; fails when the folder cannot be
    // synced (the new name might not survive a power cut). After a success, temporaries left
    // beside the file by an interrupted earlier write are removed.
    static bool WriteAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                                std::string& error);

    // Makes `file`, which does not exist yet, whole or not at all: `fill` builds it under a temporary
    // name beside it; those bytes reach the disk, then take the name, never replacing a file that
    // appeared meanwhile, and the folder is synced. A crash leaves no part-made `file`, at most a
    // temporary that the next success for `file` removes. False with the reason when any step
    // fails; the temporary is then removed, except after the rename (the file is whole, only not
    // known to be durable).
    using Filler = std::function<bool(const std::filesystem::path& temporary, std::string& error)>;
    static bool CreateWhole(const std::filesystem::path& file, const Filler& fill, std::string& error);

    // True when `path` itself (not what a link points to) is a regular file; else the reason.
    static bool IsRegularFile(const std::filesystem::path& path, std::string& error);

    // Empty when files can be created in `folder`; else why not, with the system's reason.
    static std::string WhyNotWritable(const std::filesystem::path& folder);

    // Now in UTC as 20261222T213000Z.
    static std::string UtcTimestamp();
    // The first "<file>.corrupt-<stamp>[-n]" not taken by a file or by any "<name><suffix>"
    // companion; nullopt with the reason when the folder cannot be searched or no name is free.
    static std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& file,
                                                              const std::vector<std::string>& companionSuffixes,
                                                              std::string& error);
    // Renames a regular file to a free aside name and returns it; anything else stays put.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);
};

}  // namespace deadeye
