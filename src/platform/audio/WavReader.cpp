// RIFF WAVE decoding: walk the chunks, check the format, convert the samples to floats.
#include "platform/audio/WavReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace deadeye {

namespace {

// Turns WAV bytes into float samples, or says in error why it cannot. Parse does the format
// checking and reads only through the callback it is given, so the same rules serve bytes in
// memory and a file stream. It yields a layout saying where the samples lie, and Decode converts
// them relying on those checks. Both file readers first pass the size limit in CheckedSize.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian and are put together byte by byte, so neither the host's byte
// order nor alignment matters: bytes 34 12 give 0x1234.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as an int, a top byte of 0x80 or more
    // would run into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool Tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
    std::uint16_t code = 0;
    std::uint16_t channels = 0;
    std::uint32_t frequency = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// Size is the length the chunk states, not how much of it was read; body must hold 16 bytes, or 40
// when an extensible header states that many. Format may be partly filled when this returns false.
bool ReadFormat(const std::uint8_t* body, std::uint32_t size, Format& format, std::string& error) {
    if (size < 16) {
        error = "the fmt chunk is " + std::to_string(size) + " bytes, at least 16 are needed";
        return false;
    }
    format.code = U16(body);
    format.channels = U16(body + 2);
    format.frequency = U32(body + 4);
    format.blockAlign = U16(body + 12);
    format.bits = U16(body + 14);
    // The extensible header carries the real format code at the start of its sub-format GUID.
    if (format.code == kFormatExtensible) {
        if (size < 40) {
            error = "the extensible fmt chunk is shorter than 40 bytes";
            return false;
        }
        format.code = U16(body + 24);
    }
    if (format.code != kFormatPcm) {
        error = "format code " + std::to_string(format.code) + " is not supported, only integer PCM";
        return false;
    }
    if (format.channels != 1 && format.channels != 2) {
        error = std::to_string(format.channels) + " channels are not supported, only mono or stereo";
        return false;
    }
    if (format.bits != 8 && format.bits != 16) {
        error = std::to_string(format.bits) + "-bit samples are not supported, only 8 or 16";
        return false;
    }
    // Refusing 0 keeps the layout's length from dividing by 0, and the upper bound lets Parse cast
    // the rate to int.
    if (format.frequency == 0 || format.frequency > 384000) {
        error = "sample rate " + std::to_string(format.frequency) + " Hz is out of range";
        return false;
    }
    // Stereo at 16 bits needs 2 * 16 / 8 = 4 bytes per frame. After this check blockAlign cannot
    // be 0, which the modulo in Parse depends on.
    if (format.blockAlign != format.channels * format.bits / 8) {
        error = "block alignment " + std::to_string(format.blockAlign) + " does not match " +
                std::to_string(format.channels) + " channels of " + std::to_string(format.bits) + " bits";
        return false;
    }
    return true;
}

}  // namespace

std::optional<WavReader::Layout> WavReader::Parse(std::uint64_t size, const ReadAt& read, std::string& error) {
    std::uint8_t header[12];
    if (size < sizeof header) {
        error = "too short for a WAV header (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    if (!read(0, header)) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (!Tag(header, "RIFF") || !Tag(header + 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    Format format;
    bool haveFormat = false;
    std::optional<Layout> layout;
    // The first chunk follows the 12-byte header, whose own size field is not consulted. The
    // offset is 64 bits wide, so adding a 32-bit chunk size does not wrap; a 5-byte chunk moves it
    // by 8 + 5 + 1 = 14.
    std::uint64_t offset = 12;
    // Fewer than 8 bytes left over cannot hold a chunk header and are ignored.
    while (offset + 8 <= size) {
        std::uint8_t chunk[8];
        if (!read(offset, chunk)) {
            error = "cannot be read";
            return std::nullopt;
        }
        const std::uint32_t chunkSize = U32(chunk + 4);
        // The loop condition keeps this subtraction from going below 0.
        const std::uint64_t available = size - offset - 8;
        if (chunkSize > available) {
            error = "the \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" chunk claims " +
                    std::to_string(chunkSize) + " bytes but only " + std::to_string(available) + " remain";
            return std::nullopt;
        }
        if (Tag(chunk, "fmt ")) {
            // Only the first 40 bytes of a format chunk say anything that is used.
            std::uint8_t body[40] = {};
            // A shorter chunk leaves the rest of body zero; ReadFormat gets the stated size and
            // refuses one that is too short.
            if (!read(offset + 8, std::span<std::uint8_t>(body, std::min<std::uint32_t>(chunkSize, sizeof body)))) {
                error = "cannot be read";
                return std::nullopt;
            }
            if (!ReadFormat(body, chunkSize, format, error)) return std::nullopt;
            haveFormat = true;
        } else if (Tag(chunk, "data") && !layout) {
            // The first data chunk is kept, while a later fmt chunk replaces an earlier one.
            layout = Layout{};
            layout->dataOffset = offset + 8;
            layout->dataSize = chunkSize;
        }
        // Chunks are padded to an even length.
        offset += 8 + static_cast<std::uint64_t>(chunkSize) + (chunkSize & 1u);
    }
    // Checked only after the walk, so the fmt and data chunks may come in either order.
    if (!haveFormat) {
        error = "no fmt chunk";
        return std::nullopt;
    }
    if (!layout) {
        error = "no data chunk";
        return std::nullopt;
    }
    // An empty data chunk passes and gives a sound of no frames.
    if (layout->dataSize % format.blockAlign != 0) {
        error = "the data chunk holds " + std::to_string(layout->dataSize) + " bytes, not a whole number of " +
                std::to_string(format.blockAlign) + "-byte frames";
        return std::nullopt;
    }
    layout->channels = format.channels;
    layout->frequency = static_cast<int>(format.frequency);
    layout->bits = format.bits;
    return layout;
}

std::optional<PcmAudio> WavReader::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    auto layout = Parse(
        bytes.size(),
        [&](std::uint64_t offset, std::span<std::uint8_t> out) {
            // Parse asks only for ranges it has already found to lie within the size, so the copy
            // needs no check of its own.
            std::memcpy(out.data(), bytes.data() + offset, out.size());
            return true;
        },
        error);
    if (!layout) return std::nullopt;

    const std::uint8_t* data = bytes.data() + layout->dataOffset;
    PcmAudio pcm;
    pcm.channels = layout->channels;
    pcm.frequency = layout->frequency;
    // Counts samples across channels, not frames: 400 bytes of 16-bit stereo are 200 samples, or
    // 100 frames.
    const std::size_t count = layout->dataSize / (static_cast<std::uint32_t>(layout->bits) / 8u);
    pcm.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Bytes 0, 128 and 255 become -1, 0 and about 0.992; 16-bit samples are signed and run
        // from -1 to just under 1.
        if (layout->bits == 8) pcm.samples[i] = (static_cast<float>(data[i]) - 128.f) / 128.f;  // unsigned
        else pcm.samples[i] = static_cast<float>(static_cast<std::int16_t>(U16(data + 2 * i))) / 32768.f;
    }
    return pcm;
}

std::optional<std::uintmax_t> WavReader::CheckedSize(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot be read";
        return std::nullopt;
    }
    // Refusing here comes before ReadFile allocates a buffer as large as the file.
    if (size > kMaxFileBytes) {
        error = std::to_string(size) + " bytes is larger than an audio clip may be";
        return std::nullopt;
    }
    return size;
}

std::optional<PcmAudio> WavReader::ReadFile(const std::filesystem::path& path, std::string& error) {
    const auto size = CheckedSize(path, error);
    if (!size) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size));
    // A file that has shrunk since it was measured gives a short read, which fails here rather
    // than decoding a partly filled buffer.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot be read";
        return std::nullopt;
    }
    return Decode(bytes, error);
}

std::optional<WavReader::Layout> WavReader::ReadLayout(const std::filesystem::path& path, std::string& error) {
    const auto size = CheckedSize(path, error);
    if (!size) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    return Parse(
        *size,
        [&](std::uint64_t offset, std::span<std::uint8_t> out) {
            // Parse skips over chunk bodies, so each read seeks to its own offset.
            in.seekg(static_cast<std::streamoff>(offset));
            // A short read sets the stream's fail state and so returns false.
            return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size())));
        },
        error);
}

}  // namespace deadeye
