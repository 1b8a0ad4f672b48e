// Playback state of one source: the clip's position, the one-shots, pausing and ending.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
// Holds where a source's clip and its one-shots stand, and moves them on. Play, Stop, Pause and
// PlayOneShot only change state; the sound comes from the mixer, which takes the voices for a
// frame and then calls Advance with its real seconds. Enabling registers the source with the
// world's mixer, disabling stops it and takes it out. One pause flag and one pitch serve the clip
// and the one-shots alike.
constexpr float kMaxPitch = 3.f;

// A clip's length is a float, good to about a part in ten million, and the position adds
// up frame times that are floats too, each rounded its own way: five frames of 0.02 s fall
// just short of a 0.1 s clip. A position within a millionth of the length is at the end.
constexpr double kEndTolerance = 1e-6;
// With a length of 0 even position 0 is the end, so an empty clip finishes at its first Advance.
bool ReachedEnd(double position, float length) { return position >= length * (1.0 - kEndTolerance); }
}  // namespace

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Log::Line("AudioSource on \"", gameObject()->name(), "\": ", operation, " ignored, the source is disabled");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    time_ = 0;
    paused_ = false;
    // Without a clip nothing starts, yet the position and the pause are already reset, which also
    // releases held one-shots.
    playing_ = static_cast<bool>(clip);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (oneShot == nullptr) {
        Log::Line("AudioSource on \"", gameObject()->name(), "\": PlayOneShot was given no clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // A negative scale becomes 0, but one above 1 is kept, so a one-shot's gain can exceed 1.
    oneShots_.push_back({Ref<AudioClip>(oneShot), 0, std::max(0.f, volumeScale)});
}

bool AudioSource::isPlaying() const { return !paused_ && ((playing_ && clip) || !oneShots_.empty()); }

void AudioSource::set_time(float seconds) {
    // Without a clip the length is 0, so any position set ends up as 0.
    const double length = clip ? clip->length() : 0.0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

float AudioSource::effectivePitch() const { return std::clamp(pitch, 0.f, kMaxPitch); }
float AudioSource::gain() const { return mute ? 0.f : Mathf::Clamp01(volume); }

std::vector<AudioSource::Voice> AudioSource::Voices() const {
    std::vector<Voice> voices;
    if (paused_) return voices;
    if (playing_ && clip) voices.push_back({clip.get(), time_, gain(), loop, false});
    for (const OneShot& shot : oneShots_)
        if (shot.clip) voices.push_back({shot.clip.get(), shot.time, gain() * shot.volumeScale, false, true});
    return voices;
}

void AudioSource::Advance(float realSeconds) {
    if (paused_) return;
    // The clip and the one-shots share this step: 0.02 s at pitch 1.5 moves each by 0.03 s.
    const double step = static_cast<double>(realSeconds) * effectivePitch();
    if (playing_) {
        time_ += step;
        if (!clip) {
            playing_ = false;
            time_ = 0;
        } else if (const float length = clip->length(); ReachedEnd(time_, length)) {
            // A looping clip of length 0 stops here instead, since fmod needs a divisor other than
            // 0.
            if (loop && length > 0) {
                // The overshoot carries into the next round: 2.3 s into a 1 s clip goes on at 0.3
                // s.
                time_ = std::fmod(time_, length);
                // A position just short of the length counts as the end, yet fmod leaves it
                // unchanged: 0.9999995 s of a 1 s clip has to go back to 0 here.
                if (ReachedEnd(time_, length)) time_ = 0;
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (OneShot& shot : oneShots_) shot.time += step;
    std::erase_if(oneShots_, [](const OneShot& shot) { return !shot.clip || ReachedEnd(shot.time, shot.clip->length()); });
}

void AudioSource::OnEnable() {
    AudioMixer::For(gameObject()->world()).Add(this);
    // Play asks CanPlay, so the source must already count as active and enabled when this runs.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    // Looks the mixer up without For, which would add one merely to remove a source from it.
    if (auto* mixer = gameObject()->world().GetSystem<AudioMixer>()) mixer->Remove(this);
}

void AudioSource::Reflect(Reflector<AudioSource>& r) {
    r.base<Behaviour>();
    r.field("clip", &AudioSource::clip).field("volume", &AudioSource::volume).field("pitch", &AudioSource::pitch);
    r.field("loop", &AudioSource::loop).field("playOnAwake", &AudioSource::playOnAwake).field("mute", &AudioSource::mute);
    r.method("Play", &AudioSource::Play).method("Stop", &AudioSource::Stop);
    r.method("Pause", &AudioSource::Pause).method("UnPause", &AudioSource::UnPause);
}

DEADEYE_REGISTER(AudioSource)

}  // namespace deadeye
