// Renders voices into an interleaved stereo float buffer at an output rate: resampling by
// linear interpolation, pitch, looping, gain and a final clamp to [-1, 1].
#pragma once

#include <span>

#include "platform/audio/AudioSource.h"

namespace deadeye {

class AudioMixdown {
public:
    // Adds one voice to out (frames × 2 floats) covering clipSeconds of the clip from
    // voice.time; a non-looping voice falls silent at the clip's end.
    static void AddVoice(const AudioSource::Voice& voice, double clipSeconds, int outputRate, std::span<float> out);
    // Keeps every sample inside [-1, 1] after voices were summed.
    static void Clamp(std::span<float> out);
};

}  // namespace deadeye
