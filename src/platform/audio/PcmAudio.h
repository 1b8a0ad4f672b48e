// Decoded sound: interleaved samples in [-1, 1] with their channel count and rate.
#pragma once

#include <cstddef>
#include <vector>

namespace deadeye {

struct PcmAudio {
    int channels = 1;
    int frequency = 44100;       // sample frames per second
    std::vector<float> samples;  // interleaved: frame 0 channel 0, frame 0 channel 1, ...

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    float length() const { return frequency > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency) : 0.f; }
};

}  // namespace deadeye
