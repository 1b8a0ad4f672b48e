// Reads a save file into the progress record. Safe on any input: a fault is returned with its
// byte offset and reason, and memory stays within a small multiple of the file's size.
#pragma once

#include <cstdint>
#include <span>

#include "data/save/SaveDecodeResult.h"

namespace deadeye {

class SaveFileReader {
public:
    static SaveDecodeResult Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace deadeye
