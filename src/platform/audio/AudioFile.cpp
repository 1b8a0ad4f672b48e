// Loading a WAV file named by a content field.
#include "platform/audio/AudioFile.h"

#include "platform/audio/WavReader.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"

namespace deadeye {

void FieldTraits<AudioFile>::Load(AudioFile& field, const nlohmann::json& value, LoadContext& context) {
    if (!value.is_string()) return context.Error("expected the path of a WAV file, found " + detail::KindOf(value));
    std::string error;
    const auto file = World::Current().content().FilePath(value.get<std::string>(), error);
    if (!file) return context.Error(error);
    auto sound = WavReader::ReadFile(*file, error);
    if (!sound) return context.Error(value.get<std::string>() + ": " + error);
    field.path = value.get<std::string>();
    field.sound = std::make_shared<const PcmAudio>(std::move(*sound));
}

}  // namespace deadeye
