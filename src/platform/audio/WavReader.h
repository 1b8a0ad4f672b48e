// Decodes RIFF WAVE files of 8- or 16-bit PCM, mono or stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/audio/PcmAudio.h"

namespace deadeye {

class WavReader {
public:
    // What a file's header says: the sound's format and where its samples are.
    struct Layout {
        int channels = 1;
        int frequency = 44100;
        int bits = 16;
        std::uint64_t dataOffset = 0;
        std::uint32_t dataSize = 0;

        std::size_t frames() const { return dataSize / static_cast<std::uint32_t>(channels * bits / 8); }
        // Seconds, computed as the decoded sound computes them.
        float length() const { return static_cast<float>(frames()) / static_cast<float>(frequency); }
    };

    // The decoded sound, or nullopt with a message saying what is wrong with the bytes.
    static std::optional<PcmAudio> Decode(std::span<const std::uint8_t> bytes, std::string& error);
    // Reads and decodes a file; the caller names the file in its own message.
    static std::optional<PcmAudio> ReadFile(const std::filesystem::path& path, std::string& error);
    // Checks a file as Decode would, reading only its chunk headers and format, not the
    // samples: a file that passes decodes unless it changes in between.
    static std::optional<Layout> ReadLayout(const std::filesystem::path& path, std::string& error);

    // Files above this size are refused before they are read.
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

private:
    // Fills out with the bytes at offset; false when they cannot be read.
    using ReadAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;
    // Walks the chunks of a file of size bytes and checks the format.
    static std::optional<Layout> Parse(std::uint64_t size, const ReadAt& read, std::string& error);
    // The file's size when it may be read, with the reader's own messages otherwise.
    static std::optional<std::uintmax_t> CheckedSize(const std::filesystem::path& path, std::string& error);
};

}  // namespace deadeye
