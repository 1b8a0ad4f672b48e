// Source bookkeeping and the per-frame advance shared by every audio output.
#include "platform/audio/AudioMixer.h"

#include <algorithm>

#include "platform/audio/NullAudioMixer.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace deadeye {

// Keeps the world's list of sources and moves them on once per frame. Sources join when they are
// enabled and leave when they are disabled; a frame drops references that have gone empty, lets
// the output render the rest and then advances them. The queries walk the same list and rely on
// each source's own account of what it sounds.
AudioMixer& AudioMixer::For(World& world) {
    if (auto* mixer = world.GetSystem<AudioMixer>()) return *mixer;
    return world.AddSystem<NullAudioMixer>();
}

void AudioMixer::Add(AudioSource* source) {
    // A second entry would be rendered and advanced twice per frame.
    if (std::none_of(sources_.begin(), sources_.end(), [source](const Ref<AudioSource>& s) { return s.get() == source; }))
        sources_.emplace_back(source);
}

void AudioMixer::Remove(AudioSource* source) {
    std::erase_if(sources_, [source](const Ref<AudioSource>& s) { return !s || s.get() == source; });
}

void AudioMixer::EarlyUpdate() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    live_.clear();
    for (const Ref<AudioSource>& s : sources_) live_.push_back(s.get());
    const float seconds = Time::realDeltaTime;
    // Output comes before Advance because it renders from the positions at the start of the step.
    Output(live_, seconds);
    for (AudioSource* source : live_) source->Advance(seconds);
}

std::vector<AudioSource*> AudioMixer::PlayingSources() const {
    std::vector<AudioSource*> playing;
    for (const Ref<AudioSource>& s : sources_)
        if (s && s->isPlaying()) playing.push_back(s.get());
    return playing;
}

// A muted source still counts, as its voices stay listed with gain 0; a paused one does not.
bool AudioMixer::IsPlaying(const AudioClip* clip) const {
    for (AudioSource* source : PlayingSources())
        for (const AudioSource::Voice& voice : source->Voices())
            if (voice.clip == clip) return true;
    return false;
}

bool AudioMixer::Quiescent() const {
    // A clip that ends or a one-shot that fades away is something others may be waiting for.
    return std::none_of(sources_.begin(), sources_.end(),
                        [](const Ref<AudioSource>& s) { return s && s->advancing() && !s->onlyLooping(); });
}

int AudioMixer::voiceCount() const {
    int count = 0;
    for (AudioSource* source : PlayingSources()) count += static_cast<int>(source->Voices().size());
    return count;
}

}  // namespace deadeye
