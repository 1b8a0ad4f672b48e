// A sound asset: samples from a WAV file, or a silent clip that only has a length (enough for
// headless runs, where a sound matters by how long it plays). A file's length, channels and
// rate come from its header; its samples are decoded the first time they are asked for.
//
//   content/audio/shot.json: {"type": "AudioClip", "fields": {"file": "audio/shot.wav"}}
//   silent:                  {"type": "AudioClip", "fields": {"length": 2.5}}
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioFile.h"
#include "platform/content/DataAsset.h"

namespace deadeye {

template <class T> class Reflector;

class AudioClip : public DataAsset {
public:
    // A clip of interleaved samples in [-1, 1].
    static std::unique_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels, int frequency);
    static std::unique_ptr<AudioClip> CreateSilent(std::string name, float length);
    // Decodes a WAV file outside the content folder; null with a message naming the file.
    static std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string& error);

    // Seconds the clip lasts at pitch 1.
    float length() const;
    int channels() const;
    int frequency() const;
    // Sample frames per channel; zero for a silent clip. Decodes the file on the first call.
    std::size_t samples() const;
    // Interleaved samples; empty for a silent clip. Decodes the file on the first call.
    const std::vector<float>& data() const;

    static void Reflect(Reflector<AudioClip>& r);

    AudioFile file;            // the sound; when set, it decides length, channels and rate
    float silentLength = 0.f;  // seconds, for a clip without a file

private:
    const PcmAudio* sound() const { return file.Decoded(); }
};

}  // namespace deadeye
