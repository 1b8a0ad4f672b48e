// Why a save file could not be decoded, and where.
#pragma once

#include <cstddef>
#include <string>

namespace deadeye {

struct SaveFileError {
    // Byte offset in the file of the record or value at fault.
    std::size_t offset = 0;
    std::string reason;

    std::string Describe() const { return "byte " + std::to_string(offset) + ": " + reason; }
};

}  // namespace deadeye
