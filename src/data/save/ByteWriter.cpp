// Little-endian output for the save file.
#include "data/save/ByteWriter.h"

#include <algorithm>
#include <array>

namespace deadeye {

namespace {

std::array<std::uint8_t, 4> LittleEndian(std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 24)};
}

}  // namespace

void ByteWriter::Int32(std::int32_t value) { Raw(LittleEndian(value)); }

void ByteWriter::PatchInt32(std::size_t offset, std::int32_t value) {
    std::array<std::uint8_t, 4> bytes = LittleEndian(value);
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void ByteWriter::Text(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        bytes_.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace deadeye
