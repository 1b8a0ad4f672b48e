// Voice resampling and summing.
#include "platform/audio/AudioMixdown.h"

#include <algorithm>
#include <cmath>

namespace deadeye {

namespace {

// The clip's sample of one channel at a fractional frame position, linearly interpolated.
float SampleAt(const AudioClip& clip, double frame, int channel, bool loop) {
    const std::size_t frames = clip.samples();
    const int channels = clip.channels();
    // The caller keeps frame within [0, frames), so truncation rounds down. For frame 2.25 and
    // channel 1 of a stereo clip, the result lies a quarter of the way from data[5] to data[7].
    const auto index = static_cast<std::size_t>(frame);
    const float fraction = static_cast<float>(frame - static_cast<double>(index));
    std::size_t next = index + 1;
    // After the last frame a loop blends into frame 0, while a one-shot holds its last value
    // instead of reading past the end.
    if (next >= frames) next = loop ? 0 : index;
    const auto& data = clip.data();
    const float a = data[index * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    const float b = data[next * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    return a + (b - a) * fraction;
}

}  // namespace

void AudioMixdown::AddVoice(const AudioSource::Voice& voice, double clipSeconds, int outputRate, std::span<float> out) {
    if (voice.clip == nullptr || voice.gain <= 0.f || outputRate <= 0) return;
    const AudioClip& clip = *voice.clip;
    const std::size_t frames = clip.samples();
    // Covers silent clips and files that fail to decode, and keeps the fmod below from dividing by
    // zero.
    if (frames == 0) return;
    const std::size_t outFrames = out.size() / 2;
    if (outFrames == 0) return;
    // The step spreads clipSeconds over the whole buffer, so pitch enters through that argument:
    // 0.02 s at 44100 Hz over 480 output frames steps 1.8375 clip frames, and 0.04 s steps twice
    // that.
    const double rate = clip.frequency();
    // Clip frames advanced per output frame.
    const double step = clipSeconds * rate / static_cast<double>(outFrames);
    double position = voice.time * rate;
    const double end = static_cast<double>(frames);
    const bool stereo = clip.channels() >= 2;
    for (std::size_t i = 0; i < outFrames; ++i, position += step) {
        if (position >= end) {
            if (!voice.loop) break;
            // The remainder copes with a step longer than the clip: position 2005.5 in 1000 frames
            // becomes 5.5.
            position = std::fmod(position, end);
        }
        const float left = SampleAt(clip, position, 0, voice.loop);
        const float right = stereo ? SampleAt(clip, position, 1, voice.loop) : left;
        // Added to what the buffer already holds, so it must start at zero or with earlier voices.
        out[2 * i] += left * voice.gain;
        out[2 * i + 1] += right * voice.gain;
    }
}

// Run once after the last voice: 0.8 + 0.7 - 0.9 gives 0.6, but clamping after the second voice
// would give 0.1.
void AudioMixdown::Clamp(std::span<float> out) {
    for (float& sample : out) sample = std::clamp(sample, -1.f, 1.f);
}

}  // namespace deadeye
