// A designer field naming a WAV file under the content folder. Loading checks the file's
// header, so a bad file is reported like any other content error, and keeps its format; the
// samples are decoded when the sound is first played, so a clip that nothing plays costs no
// decoding. Copies of the field share the one decoded sound.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/audio/PcmAudio.h"
#include "platform/audio/WavReader.h"
#include "platform/reflect/FieldTraits.h"

namespace deadeye {

class AudioFile {
public:
    std::string path;  // relative to the content folder, "audio/shot.wav"

    AudioFile() = default;
    // A sound given as samples rather than read from a file.
    explicit AudioFile(PcmAudio sound);
    // The WAV file at file, whose header gave layout; decoded on first use.
    AudioFile(std::string path, std::filesystem::path file, const WavReader::Layout& layout);

    // Whether there is a sound (samples or a checked file).
    bool HasSound() const { return shared_ != nullptr; }
    // Known without decoding; only when HasSound().
    int channels() const { return shared_->channels; }
    int frequency() const { return shared_->frequency; }
    float length() const { return shared_->length; }
    // The samples, decoded on the first call. Null without a sound, or when the file no longer
    // decodes (said once in the log, naming the file).
    const PcmAudio* Decoded() const;

private:
    struct Shared {
        std::filesystem::path file;  // empty for a sound given as samples
        int channels = 1;
        int frequency = 44100;
        float length = 0.f;
        std::once_flag decoding;
        std::optional<PcmAudio> sound;
    };
    std::shared_ptr<Shared> shared_;
};

template <>
struct FieldTraits<AudioFile> {
    static void Load(AudioFile& field, const nlohmann::json& value, LoadContext& context);
    static void Copy(AudioFile& field, const AudioFile& source, const CloneMap&) { field = source; }
    static nlohmann::json Save(const AudioFile& field) { return field.path; }
};

}  // namespace deadeye
