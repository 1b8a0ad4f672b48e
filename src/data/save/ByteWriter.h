// Little-endian output for the save file: integers, bytes and length-prefixed UTF-8 texts.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace deadeye {

class ByteWriter {
public:
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    void Int32(std::int32_t value);
    // The length as a 7-bit variable-length count, then the bytes.
    void Text(std::string_view text);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace deadeye
