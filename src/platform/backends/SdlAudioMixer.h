// The audio output of the windowed front end: voices mixed each frame and queued on the
// default SDL sound device.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace deadeye {

class World;

class SdlAudioMixer : public AudioMixer {
public:
    // Opens the default output device and adds a mixer playing through it to the world.
    // Without a usable device (no sound card, no driver) the world gets a silent mixer
    // instead and the log says why.
    static AudioMixer& AddTo(World& world);

    // Takes over an opened, paused device of the given rate; AddTo is the usual way in.
    SdlAudioMixer(std::uint32_t device, int frequency);
    ~SdlAudioMixer() override;
    SdlAudioMixer(const SdlAudioMixer&) = delete;
    SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

    int frequency() const { return frequency_; }
    // Bytes waiting in the device's queue.
    std::uint32_t queuedBytes() const;
    void Shutdown() override;

    // More than this much queued sound means frames ran slower than the device: the mix of
    // a frame is dropped rather than letting the sound fall ever further behind.
    static constexpr float kMaxQueuedSeconds = 0.25f;
    // One frame mixes at most this much. After a stall (a long load, a hitch) the sound
    // goes on from where the game is; mixing the whole gap would fill the queue and keep
    // every sound after it from being heard until the gap had played.
    static constexpr float kMaxMixedSeconds = 0.1f;

protected:
    void Output(const std::vector<AudioSource*>& sources, float seconds) override;

private:
    void Close();

    std::uint32_t device_;
    int frequency_;
    double framesOwed_ = 0;  // fraction of an output frame carried to the next mix
    std::vector<float> buffer_;
};

}  // namespace deadeye
