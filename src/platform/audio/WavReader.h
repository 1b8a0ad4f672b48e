// Decodes RIFF WAVE files of 8- or 16-bit PCM, mono or stereo.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/audio/PcmAudio.h"

namespace deadeye {

class WavReader {
public:
    // The decoded sound, or nullopt with a message saying what is wrong with the bytes.
    static std::optional<PcmAudio> Decode(std::span<const std::uint8_t> bytes, std::string& error);
    // Reads and decodes a file; the caller names the file in its own message.
    static std::optional<PcmAudio> ReadFile(const std::filesystem::path& path, std::string& error);

    // Files above this size are refused before they are read.
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
};

}  // namespace deadeye
