// A component that plays a clip, plus overlapping one-shots, on the world's audio mixer.
//
// Playback runs on real time scaled by pitch, not on game time: a source keeps playing
// while the time scale is 0 (pause menus, the bullet camera).
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class AudioSource : public Behaviour {
public:
    // One sound the source makes right now, as a mixer needs it.
    struct Voice {
        const AudioClip* clip = nullptr;
        double time = 0;    // seconds into the clip
        float gain = 1.f;   // volume, mute and one-shot scale together
        bool loop = false;
        bool oneShot = false;
    };

    Ref<AudioClip> clip;
    float volume = 1.f;       // 0..1, clamped when used
    float pitch = 1.f;        // playback rate; 0 holds the sound, clamped to [0, 3] when used
    bool loop = false;
    bool playOnAwake = true;  // plays when the source becomes enabled
    bool mute = false;        // silent, but playback still advances

    // Plays clip from its start, restarting it when it already plays.
    void Play();
    // Stops the clip and every one-shot; the position returns to the start.
    void Stop();
    // Holds the clip and the one-shots where they are, until UnPause.
    void Pause();
    void UnPause();
    // Plays a clip once over whatever plays, at volume × volumeScale; it never loops.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.f);

    // True while the clip or a one-shot sounds: false after a non-looping clip ends, after
    // Stop and while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip; setting it moves playback, clamped to the clip's length.
    float time() const { return static_cast<float>(time_); }
    void set_time(float seconds);
    float effectivePitch() const;

    std::vector<Voice> Voices() const;
    // Moves playback on by seconds of real time; the mixer calls it once per frame.
    void Advance(float realSeconds);
    // Whether Advance would move anything: a clip or a one-shot that runs and is not paused.
    bool advancing() const { return !paused_ && (playing_ || !oneShots_.empty()); }
    // Whether all it plays is a looping clip, which never ends on its own.
    bool onlyLooping() const { return playing_ && loop && clip && clip->length() > 0 && oneShots_.empty(); }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<AudioSource>& r);

private:
    struct OneShot {
        Ref<AudioClip> clip;
        double time = 0;
        float volumeScale = 1.f;
    };
    bool CanPlay(const char* operation) const;
    float gain() const;

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace deadeye
