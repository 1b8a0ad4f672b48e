// SDL sound output: open the device, mix each frame's real time, queue it.
#include "platform/backends/SdlAudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixdown.h"
#include "platform/audio/NullAudioMixer.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace deadeye {

namespace {
constexpr int kChannels = 2;
constexpr int kWantedFrequency = 48000;
}  // namespace

// Either way exactly one mixer is added to the world, so callers need not care whether sound
// works.
AudioMixer& SdlAudioMixer::AddTo(World& world) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Line("Audio: no sound device (", SDL_GetError(), "); playing silently");
        return world.AddSystem<NullAudioMixer>();
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedFrequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    // About 21 ms per device buffer at 48000 Hz.
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    // Our format and channel count are required; SDL converts if the device differs.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        Log::Line("Audio: the sound device cannot be opened (", SDL_GetError(), "); playing silently");
        // Balances the init above, since SDL counts them; once a mixer exists, its Close does
        // this.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return world.AddSystem<NullAudioMixer>();
    }
    Log::Line("Audio: playing through \"", SDL_GetCurrentAudioDriver(), "\" at ", obtained.freq, " Hz");
    return world.AddSystem<SdlAudioMixer>(device, obtained.freq);
}

// SDL opens devices paused. The queue is still empty, so silence plays until the first Output.
SdlAudioMixer::SdlAudioMixer(std::uint32_t device, int frequency) : device_(device), frequency_(frequency) {
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioMixer::~SdlAudioMixer() { Close(); }

void SdlAudioMixer::Shutdown() { Close(); }

void SdlAudioMixer::Close() {
    // Shutdown and the destructor both come here; a zero device marks the work as done, so the
    // second call does nothing.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

std::uint32_t SdlAudioMixer::queuedBytes() const { return device_ ? SDL_GetQueuedAudioSize(device_) : 0; }

void SdlAudioMixer::Output(const std::vector<AudioSource*>& sources, float seconds) {
    if (device_ == 0 || seconds <= 0) return;
    // At 44100 Hz a frame of 1/64 s owes 689.0625 output frames: 689 are mixed, 0.0625 is carried,
    // and the sixteenth frame mixes 690. Dropping the fraction would slowly starve the queue.
    framesOwed_ += static_cast<double>(std::min(seconds, kMaxMixedSeconds)) * frequency_;
    const auto frames = static_cast<std::size_t>(framesOwed_);
    framesOwed_ -= static_cast<double>(frames);
    if (frames == 0) return;
    const auto frameBytes = static_cast<std::uint32_t>(kChannels * sizeof(float));
    // At 48000 Hz the limit is 12000 frames of 8 bytes, 96000 bytes. The owed frames are already
    // subtracted, so a dropped mix is not made up later.
    if (queuedBytes() > static_cast<std::uint32_t>(kMaxQueuedSeconds * frequency_) * frameBytes) return;

    // Voices are added onto the buffer, so it must start at zero.
    buffer_.assign(frames * kChannels, 0.f);
    // Taken from the whole frames, not from seconds, so the span read from each voice matches the
    // buffer's length.
    const double realSeconds = static_cast<double>(frames) / frequency_;
    for (AudioSource* source : sources)
        for (const AudioSource::Voice& voice : source->Voices())
            AudioMixdown::AddVoice(voice, realSeconds * source->effectivePitch(), frequency_, buffer_);
    // Only the finished sum is clamped; limiting after each voice would distort the mix.
    AudioMixdown::Clamp(buffer_);
    if (SDL_QueueAudio(device_, buffer_.data(), static_cast<std::uint32_t>(buffer_.size() * sizeof(float))) != 0)
        Log::Line("Audio: queueing sound failed (", SDL_GetError(), ")");
}

}  // namespace deadeye
