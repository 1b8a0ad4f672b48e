// A designer field naming a WAV file under the content folder; the sound is decoded when
// the owning asset loads, so a bad file is reported like any other content error.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/PcmAudio.h"
#include "platform/reflect/FieldTraits.h"

namespace deadeye {

struct AudioFile {
    std::string path;                       // relative to the content folder, "audio/shot.wav"
    std::shared_ptr<const PcmAudio> sound;  // null until loaded; shared by copies
};

template <>
struct FieldTraits<AudioFile> {
    static void Load(AudioFile& field, const nlohmann::json& value, LoadContext& context);
    static void Copy(AudioFile& field, const AudioFile& source, const CloneMap&) { field = source; }
    static nlohmann::json Save(const AudioFile& field) { return field.path; }
};

}  // namespace deadeye
