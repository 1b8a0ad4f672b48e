// Little-endian output for the save file.
#include "data/save/ByteWriter.h"

#include <algorithm>
#include <cstring>

namespace deadeye {

void ByteWriter::Reserve(std::size_t count) { bytes_.resize(std::max(bytes_.size(), count)); }

// Doubling keeps repeated small writes cheap; the second operand covers an empty buffer, where
// doubling gives 0, and a single write larger than the doubled size.
void ByteWriter::Grow(std::size_t count) { bytes_.resize(std::max(2 * bytes_.size(), size_ + count)); }

void ByteWriter::Raw(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    size_ += bytes.size();
}

void ByteWriter::PatchInt32(std::size_t offset, std::int32_t value) { StoreInt32(bytes_.data() + offset, value); }

void ByteWriter::Text(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // Low seven bits first, with the top bit set while more follow: 300 is written as 0xAC 0x02,
    // and 0 as one zero byte.
    while (length >= 0x80) {
        Byte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    Raw({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::vector<std::uint8_t> ByteWriter::Take() {
    // Cuts off the spare room, so the caller gets just the written bytes.
    bytes_.resize(size_);
    size_ = 0;
    return std::move(bytes_);
}

}  // namespace deadeye
