// Sound assets and their construction from samples or WAV files.
#include "platform/audio/AudioClip.h"

#include <algorithm>

#include "platform/audio/WavReader.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Builds clips either around an AudioFile, which holds the sound, or around a bare silent length.
// The queries ask the file first and fall back to silent values. Length, channels and frequency
// need no decoding, while samples() and data() go through sound(), which may decode.
std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels, int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->set_name(std::move(name));
    PcmAudio pcm;
    // Zero or negative values become 1, so a channel count of 0 is treated as mono.
    pcm.channels = std::max(1, channels);
    pcm.frequency = std::max(1, frequency);
    pcm.samples = std::move(samples);
    clip->file = AudioFile(std::move(pcm));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float length) {
    auto clip = std::make_unique<AudioClip>();
    clip->set_name(std::move(name));
    clip->silentLength = std::max(0.f, length);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path, std::string& error) {
    auto pcm = WavReader::ReadFile(path, error);
    if (!pcm) {
        error = path.string() + ": " + error;
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    // The name is the file name without folder or extension: "sfx/shot.wav" becomes "shot".
    clip->set_name(path.stem().string());
    clip->file = AudioFile(std::move(*pcm));
    // Constructing from samples leaves the path empty; it is set here because saving the field
    // writes only the path.
    clip->file.path = path.string();
    return clip;
}

// The clamp is repeated here because silentLength is a public, reflected field that can be set
// negative.
float AudioClip::length() const { return file.HasSound() ? file.length() : std::max(0.f, silentLength); }
int AudioClip::channels() const { return file.HasSound() ? file.channels() : 1; }
int AudioClip::frequency() const { return file.HasSound() ? file.frequency() : 44100; }
// If decoding fails this is 0, though length() still reports what the header gave.
std::size_t AudioClip::samples() const { return sound() ? sound()->frames() : 0; }

const std::vector<float>& AudioClip::data() const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<float> none;
    return sound() ? sound()->samples : none;
}

void AudioClip::Reflect(Reflector<AudioClip>& r) {
    r.field("file", &AudioClip::file);
    r.field("length", &AudioClip::silentLength);
}

DEADEYE_REGISTER(AudioClip)

}  // namespace deadeye
