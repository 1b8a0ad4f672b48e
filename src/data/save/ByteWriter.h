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
    void Reserve(std::size_t count) { bytes_.reserve(count); }
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    void Int32(std::int32_t value);
    // The length as a 7-bit variable-length count, then the bytes.
    void Text(std::string_view text);
    void Raw(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    // Overwrites four bytes written earlier at offset.
    void PatchInt32(std::size_t offset, std::int32_t value);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace deadeye
