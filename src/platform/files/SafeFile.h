// File operations that never leave a torn or silently lost file: whole reads, atomic
// replacement (temporary file, flush, rename, folder sync) and keeping a bad file aside.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace deadeye {

class SafeFile {
public:
    // The whole file, or nullopt with the reason (a missing file says so).
    static std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& file, std::string& error);

    // Replaces the file so that a crash at any moment leaves either the old or the new bytes.
    static bool WriteAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                                std::string& error);

    // Now in UTC as 20261222T213000Z.
    static std::string UtcTimestamp();
    // The first "<file>.corrupt-<stamp>[-n]" not taken by a file or by any "<name><suffix>" companion.
    static std::filesystem::path FreeAsideName(const std::filesystem::path& file,
                                               const std::vector<std::string>& companionSuffixes = {});
    // Renames the file to a free aside name and returns it.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);
};

}  // namespace deadeye
