// RIFF WAVE decoding: walk the chunks, check the format, convert the samples to floats.
#include "platform/audio/WavReader.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace deadeye {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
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
    if (format.frequency == 0 || format.frequency > 384000) {
        error = "sample rate " + std::to_string(format.frequency) + " Hz is out of range";
        return false;
    }
    if (format.blockAlign != format.channels * format.bits / 8) {
        error = "block alignment " + std::to_string(format.blockAlign) + " does not match " +
                std::to_string(format.channels) + " channels of " + std::to_string(format.bits) + " bits";
        return false;
    }
    return true;
}

}  // namespace

std::optional<PcmAudio> WavReader::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12) {
        error = "too short for a WAV header (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    if (!Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    Format format;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    std::size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + offset;
        const std::uint32_t size = U32(chunk + 4);
        const std::size_t available = bytes.size() - offset - 8;
        if (size > available) {
            error = "the \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" chunk claims " +
                    std::to_string(size) + " bytes but only " + std::to_string(available) + " remain";
            return std::nullopt;
        }
        if (Tag(chunk, "fmt ")) {
            if (!ReadFormat(chunk + 8, size, format, error)) return std::nullopt;
            haveFormat = true;
        } else if (Tag(chunk, "data") && data == nullptr) {
            data = chunk + 8;
            dataSize = size;
        }
        // Chunks are padded to an even length.
        offset += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
    if (!haveFormat) {
        error = "no fmt chunk";
        return std::nullopt;
    }
    if (data == nullptr) {
        error = "no data chunk";
        return std::nullopt;
    }
    if (dataSize % format.blockAlign != 0) {
        error = "the data chunk holds " + std::to_string(dataSize) + " bytes, not a whole number of " +
                std::to_string(format.blockAlign) + "-byte frames";
        return std::nullopt;
    }

    PcmAudio pcm;
    pcm.channels = format.channels;
    pcm.frequency = static_cast<int>(format.frequency);
    const std::size_t count = dataSize / (format.bits / 8u);
    pcm.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (format.bits == 8) pcm.samples[i] = (static_cast<float>(data[i]) - 128.f) / 128.f;  // unsigned
        else pcm.samples[i] = static_cast<float>(static_cast<std::int16_t>(U16(data + 2 * i))) / 32768.f;
    }
    return pcm;
}

std::optional<PcmAudio> WavReader::ReadFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = std::to_string(size) + " bytes is larger than an audio clip may be";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot be read";
        return std::nullopt;
    }
    return Decode(bytes, error);
}

}  // namespace deadeye
