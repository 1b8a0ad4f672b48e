// Byte patching of a preference database: a REAL column holds a big-endian IEEE double.
#include "support/StoreFileBytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "support/TempFolder.h"

namespace deadeye::test {

namespace {
// Finds a number in the raw file by its eight bytes, highest first, and overwrites them with eight
// others, so the file keeps its length and layout.
std::string BigEndian(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::string bytes(8, '\0');
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(bits >> (56 - 8 * i));
    return bytes;
}
}  // namespace

void ReplaceStoredDouble(const std::filesystem::path& file, double stored, double replacement) {
    std::string bytes = TempFolder::ReadBytes(file);
    const std::string from = BigEndian(stored);
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    // Searching on from the next byte finds a second match; a failed assertion returns before
    // anything is written.
    ASSERT_EQ(bytes.find(from, at + 1), std::string::npos);
    bytes.replace(at, from.size(), BigEndian(replacement));
    TempFolder::WriteBytes(file, bytes);
}

}  // namespace deadeye::test
