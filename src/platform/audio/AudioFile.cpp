// A WAV file named by a content field: checked at load, decoded on first use.
#include "platform/audio/AudioFile.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace deadeye {

// Keeps a sound's format and its samples in one Shared block that copies of the field point to.
// Loading a content field resolves the path and reads just the header; Decoded() later fills in
// the samples under a once_flag, so concurrent first callers wait for a single decode. A sound
// given as samples uses up that flag at construction, so Decoded() never tries to read its empty
// file path.
AudioFile::AudioFile(PcmAudio sound) : shared_(std::make_shared<Shared>()) {
    shared_->channels = sound.channels;
    shared_->frequency = sound.frequency;
    // The format and length must be read before the samples are moved out below.
    shared_->length = sound.length();
    std::call_once(shared_->decoding, [&] { shared_->sound = std::move(sound); });
}

AudioFile::AudioFile(std::string path, std::filesystem::path file, const WavReader::Layout& layout)
    : path(std::move(path)), shared_(std::make_shared<Shared>()) {
    shared_->file = std::move(file);
    shared_->channels = layout.channels;
    shared_->frequency = layout.frequency;
    shared_->length = layout.length();
}

const PcmAudio* AudioFile::Decoded() const {
    if (!shared_) return nullptr;
    // A failed decode also completes the call, so it is not retried: later calls return null
    // without reading the file or logging again.
    std::call_once(shared_->decoding, [this] {
        std::string error;
        shared_->sound = WavReader::ReadFile(shared_->file, error);
        // The format was promised at load; a file changed since then is not trusted.
        if (shared_->sound &&
            (shared_->sound->channels != shared_->channels || shared_->sound->frequency != shared_->frequency)) {
            // Readers index samples by the channel count known from load. If that was 2 and the
            // file is now mono, the indexes would run past the data, so the sound is dropped.
            shared_->sound.reset();
            error = "the file's format changed after it was loaded";
        }
        if (!shared_->sound) Log::Line("Audio: ", shared_->file.string(), ": ", error, "; the clip plays silent");
    });
    return shared_->sound ? &*shared_->sound : nullptr;
}

void FieldTraits<AudioFile>::Load(AudioFile& field, const nlohmann::json& value, LoadContext& context) {
    if (!value.is_string()) return context.Error("expected the path of a WAV file, found " + detail::KindOf(value));
    std::string error;
    const auto file = World::Current().content().FilePath(value.get<std::string>(), error);
    if (!file) return context.Error(error);
    const auto layout = WavReader::ReadLayout(*file, error);
    if (!layout) return context.Error(value.get<std::string>() + ": " + error);
    // Assigned only after every check has passed, so a failed load leaves the field as it was.
    field = AudioFile(value.get<std::string>(), *file, *layout);
}

}  // namespace deadeye
