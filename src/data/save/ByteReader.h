// Bounds-checked little-endian input over a save file. A read past the end or a malformed value
// leaves the reader failed with the offset and the reason; later reads return zero values, so a
// parser can read a whole record and check once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/save/SaveFileError.h"

namespace deadeye {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t Byte() {
        if (!Has(1)) return 0;
        return bytes_[offset_++];
    }
    std::int32_t Int32() {
        if (!Has(4)) return 0;
        std::uint32_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, bytes_.data() + offset_, 4);
        } else {
            for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes_[offset_ + i]) << (8 * i);
        }
        offset_ += 4;
        return static_cast<std::int32_t>(value);
    }
    // A 7-bit variable-length count followed by that many bytes of UTF-8; a view into the input.
    std::string_view Text() {
        // Names and keys are ASCII and shorter than 128 bytes: one length byte, no sequences.
        if (!Failed() && offset_ < bytes_.size()) {
            std::size_t length = bytes_[offset_];
            if (length < 0x80 && length < bytes_.size() - offset_) {
                const std::uint8_t* text = bytes_.data() + offset_ + 1;
                if (IsAscii(text, length)) [[likely]] {
                    offset_ += 1 + length;
                    return {reinterpret_cast<const char*>(text), length};
                }
            }
        }
        return CheckedText();
    }
    // Skips count bytes.
    void Skip(std::size_t count) {
        if (Has(count)) offset_ += count;
    }
    // Skips one UTF-8 encoded character.
    void SkipCharacter();

    void Fail(std::size_t offset, std::string reason);
    bool Failed() const { return error_.has_value(); }
    const SaveFileError& Error() const { return *error_; }

    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return bytes_.size() - offset_; }
    bool AtEnd() const { return offset_ == bytes_.size(); }

private:
    // True when count more bytes are there; fails the reader otherwise.
    bool Has(std::size_t count) {
        if (count <= Remaining() && !Failed()) [[likely]]
            return true;
        FailShort(count);
        return false;
    }
    void FailShort(std::size_t count);
    std::int32_t LengthPrefix();
    // Text() for any length and any UTF-8.
    std::string_view CheckedText();

    // Whether the count bytes at text are all ASCII, eight at a time.
    static bool IsAscii(const std::uint8_t* text, std::size_t count) {
        std::uint64_t bits = 0;
        std::size_t at = 0;
        for (; at + 8 <= count; at += 8) bits |= Word(text + at);
        if (at < count && count >= 8) {
            bits |= Word(text + count - 8);  // the last word, overlapping what was seen
        } else {
            for (; at < count; ++at) bits |= text[at];
        }
        return (bits & 0x8080808080808080ULL) == 0;
    }
    static std::uint64_t Word(const std::uint8_t* at) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        return word;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    std::optional<SaveFileError> error_;
};

}  // namespace deadeye
