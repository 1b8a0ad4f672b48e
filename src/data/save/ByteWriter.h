// Little-endian output for the save file: integers, bytes and length-prefixed UTF-8 texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace deadeye {

class ByteWriter {
public:
    // Makes room for count bytes in all, so that writing them allocates nothing more.
    void Reserve(std::size_t count);
    void Byte(std::uint8_t value) {
        *Room(1) = value;
        ++size_;
    }
    void Int32(std::int32_t value) {
        StoreInt32(Room(4), value);
        size_ += 4;
    }
    // The length as a 7-bit variable-length count, then the bytes.
    void Text(std::string_view text);
    void Raw(std::span<const std::uint8_t> bytes);
    // Overwrites four bytes written earlier at offset.
    void PatchInt32(std::size_t offset, std::int32_t value);

    std::span<const std::uint8_t> Bytes() const { return {bytes_.data(), size_}; }
    std::vector<std::uint8_t> Take();

private:
    // Where the next count bytes go, growing the buffer when they do not fit.
    std::uint8_t* Room(std::size_t count) {
        if (bytes_.size() - size_ < count) Grow(count);
        return bytes_.data() + size_;
    }
    void Grow(std::size_t count);
    // The four little-endian bytes of value at at.
    static void StoreInt32(std::uint8_t* at, std::int32_t value) {
        auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }

    // Written up to size_; the rest is room.
    std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
};

}  // namespace deadeye
