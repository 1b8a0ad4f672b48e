// The legacy frame animation of props and rifles: named clips of known length, one playing
// at a time. Playing a clip stops the others; a clip that does not loop stops by itself
// once its length has passed in game time, counted from the moment it was played.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T>
class Reflector;
class AnimationSystem;

class Animation : public Behaviour {
public:
    ~Animation() override;

    const std::vector<AnimationClip>& clips() const { return clips_; }
    // Adds a clip, or replaces the one of the same name.
    void AddClip(const AnimationClip& clip);
    int GetClipCount() const { return static_cast<int>(clips_.size()); }
    // The default clip, played by Play() and, with playAutomatically, whenever enabled.
    const std::string& clip() const { return defaultClip_; }
    void set_clip(const std::string& name) { defaultClip_ = name; }
    bool playAutomatically() const { return playAutomatically_; }
    void set_playAutomatically(bool play) { playAutomatically_ = play; }

    // Starts the clip from its beginning and stops every other; false (logged) when there
    // is no clip of that name.
    bool Play(const std::string& name);
    bool Play() { return Play(defaultClip_); }
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const { return playing_ >= 0; }
    // Seconds of the playing clip that have passed, at its speed; 0 when none plays.
    float time() const { return isPlaying() ? time_ : 0.f; }

    // Brings the playing clip up to the current game time, stopping it once it has run its
    // length; the animation system calls it each frame.
    void Advance();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Animation>& r);

private:
    int IndexOf(const std::string& name) const;

    std::vector<AnimationClip> clips_;
    std::string defaultClip_;
    bool playAutomatically_ = true;

    int playing_ = -1;
    double startedAt_ = 0.0;  // game time when the playing clip started
    float time_ = 0.f;
    AnimationSystem* system_ = nullptr;
};

}  // namespace deadeye
