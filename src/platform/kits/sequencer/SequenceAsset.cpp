// The length and the content fields of a sequence.
#include "platform/kits/sequencer/SequenceAsset.h"

#include <algorithm>

#include "platform/reflect/Reflector.h"

namespace deadeye {

// Works out how long a sequence lasts and names its content fields. A positive duration wins even
// over clips that end later; otherwise the latest clip end counts, and without clips the length is
// 0.
float SequenceAsset::length() const {
    if (duration > 0.f) return duration;
    float end = 0.f;
    for (const SequenceTrack& track : tracks)
        for (const SequenceClip& clip : track.clips) end = std::max(end, clip.end());
    return end;
}

void SequenceAsset::Reflect(Reflector<SequenceAsset>& r) {
    r.field("duration", &SequenceAsset::duration).field("tracks", &SequenceAsset::tracks);
}

DEADEYE_REGISTER(SequenceAsset)

}  // namespace deadeye
