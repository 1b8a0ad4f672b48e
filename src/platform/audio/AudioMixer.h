// The world's audio: it moves every enabled source's playback on by real time once per
// frame and hands what sounds to an output. Tests ask it what is playing.
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace deadeye {

class World;

class AudioMixer : public EngineSystem {
public:
    // The world's mixer; a silent one is added on first use when the front end chose none.
    static AudioMixer& For(World& world);

    void Add(AudioSource* source);
    void Remove(AudioSource* source);

    // Before Update, so a clip that ends during a frame's real time has stopped by the
    // time behaviours look at it.
    void EarlyUpdate() override;

    // Enabled sources that make sound now, in the order they were enabled.
    std::vector<AudioSource*> PlayingSources() const;
    // Whether any source sounds this clip now, as its clip or as a one-shot.
    bool IsPlaying(const AudioClip* clip) const;
    // How many sounds play now, one-shots counted one by one.
    int voiceCount() const;
    // Nothing plays or waits to be advanced but looping clips, whose playback only goes round
    // (music, breathing): a frame would change nothing an idle frame does not do as well.
    bool Quiescent() const override;
    // Moves playback on as a frame does, so that looping clips keep their place.
    void PassIdleEarlyUpdate() override { EarlyUpdate(); }

protected:
    // Renders `seconds` of real time of the sources' voices, from where they are now.
    virtual void Output(const std::vector<AudioSource*>& sources, float seconds) = 0;

private:
    std::vector<Ref<AudioSource>> sources_;
    std::vector<AudioSource*> live_;  // this frame's sources, kept to reuse its storage
};

}  // namespace deadeye
