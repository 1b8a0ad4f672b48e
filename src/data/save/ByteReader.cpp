// Bounds-checked little-endian input over a save file.
#include "data/save/ByteReader.h"

namespace deadeye {

namespace {

// Length of the UTF-8 sequence that starts with lead, 0 when lead cannot start one.
std::size_t SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms of
    // ASCII, so both groups fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether text[at..at+length) is one well-formed UTF-8 sequence (no overlong forms,
// surrogates or values past U+10FFFF).
bool WellFormedSequence(std::span<const std::uint8_t> text, std::size_t at, std::size_t length) {
    if (at + length > text.size()) return false;
    std::uint8_t lead = text[at];
    for (std::size_t i = 1; i < length; ++i) {
        // Each byte after the lead must have the form 10xxxxxx.
        if ((text[at + i] & 0xC0) != 0x80) return false;
    }
    if (length == 3) {
        std::uint8_t second = text[at + 1];
        // After 0xE0 a second byte below 0xA0 would encode a value that fits two bytes; after 0xED
        // one above 0x9F would encode a surrogate, U+D800 to U+DFFF.
        if (lead == 0xE0 && second < 0xA0) return false;
        if (lead == 0xED && second > 0x9F) return false;
    }
    if (length == 4) {
        std::uint8_t second = text[at + 1];
        if (lead == 0xF0 && second < 0x90) return false;
        if (lead == 0xF4 && second > 0x8F) return false;
    }
    return true;
}

}  // namespace

void ByteReader::Fail(std::size_t offset, std::string reason) {
    // The first failure is kept, because later ones are usually consequences of it.
    if (!error_) error_ = SaveFileError{offset, std::move(reason)};
}

void ByteReader::FailShort(std::size_t count) {
    if (Failed()) return;
    Fail(offset_, "file ends inside a record (" + std::to_string(count) + " bytes needed, " +
                      std::to_string(Remaining()) + " left)");
}

std::int32_t ByteReader::LengthPrefix() {
    std::size_t start = offset_;
    std::uint32_t length = 0;
    // Seven bits per byte, lowest group first: 0xAC 0x02 gives 44 + (2 << 7) = 300. The fifth
    // byte, at shift 28, may add three bits at most, so the result stays non-negative as an int32.
    for (int shift = 0; shift < 35; shift += 7) {
        std::uint8_t part = Byte();
        if (Failed()) return 0;
        if (shift == 28 && part > 0x07) {
            Fail(start, "text length does not fit 31 bits");
            return 0;
        }
        length |= static_cast<std::uint32_t>(part & 0x7F) << shift;
        if ((part & 0x80) == 0) return static_cast<std::int32_t>(length);
    }
    Fail(start, "text length does not fit 31 bits");
    return 0;
}

std::string_view ByteReader::CheckedText() {
    std::size_t start = offset_;
    std::int32_t length = LengthPrefix();
    if (Failed()) return {};
    // Checked before the subspan is taken, which must not reach past the input. The failure points
    // at the length prefix, not at the text.
    if (static_cast<std::size_t>(length) > Remaining()) {
        Fail(start, "text of " + std::to_string(length) + " bytes but only " + std::to_string(Remaining()) + " left");
        return {};
    }
    std::span<const std::uint8_t> text = bytes_.subspan(offset_, static_cast<std::size_t>(length));
    // Pure ASCII text starts the loop at its end and so skips the sequence checks.
    for (std::size_t at = IsAscii(text.data(), text.size()) ? text.size() : 0; at < text.size();) {
        std::size_t sequence = SequenceLength(text[at]);
        if (sequence == 0 || !WellFormedSequence(text, at, sequence)) {
            Fail(offset_ + at, "text is not valid UTF-8");
            return {};
        }
        at += sequence;
    }
    // The offset moves past the text after the whole of it has passed, so offset_ + at above names
    // the exact bad byte.
    offset_ += text.size();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

void ByteReader::SkipCharacter() {
    if (!Has(1)) return;
    std::size_t sequence = SequenceLength(bytes_[offset_]);
    if (sequence == 0 || !WellFormedSequence(bytes_, offset_, sequence)) {
        Fail(offset_, "character is not valid UTF-8");
        return;
    }
    offset_ += sequence;
}

}  // namespace deadeye
