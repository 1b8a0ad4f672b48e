// Edits a closed preference database file byte by byte, to make rows the store itself never writes.
#pragma once

#include <filesystem>

namespace deadeye::test {

// Replaces the stored 8-byte value of `stored` (widened to double) by `replacement`; fails the
// test when the value is not found exactly once.
void ReplaceStoredDouble(const std::filesystem::path& file, double stored, double replacement);

}  // namespace deadeye::test
