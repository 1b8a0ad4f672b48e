// Plays a sequence asset against the scene: each track acts on the object bound to its
// name. Time runs in game time (so time dilation clips slow the sequence itself) or in real
// time. At the end the director holds the last frame, stops, or loops.
//
// Stopping (also by disabling the director) gives back what the tracks changed: time scale,
// texts, lights, the screen fade and, as each activation track says, shown objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/kits/sequencer/SequenceAsset.h"
#include "platform/kits/sequencer/SequenceBinding.h"
#include "platform/kits/sequencer/TrackPlayer.h"

namespace deadeye {

enum class DirectorUpdateMode { GameTime = 0, UnscaledGameTime = 1 };
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class PlayState { Stopped = 0, Paused = 1, Playing = 2 };

class PlayableDirector : public Behaviour {
public:
    Ref<SequenceAsset> playableAsset;
    std::vector<SequenceBinding> bindings;
    bool playOnAwake = true;  // play whenever the director becomes active
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;
    double initialTime = 0.0;

    Event<PlayableDirector*> played;
    Event<PlayableDirector*> paused;
    Event<PlayableDirector*> stopped;

    // From initialTime when stopped; continues when paused.
    void Play();
    void Play(SequenceAsset* asset);
    void Pause();
    void Resume();
    void Stop();

    // Seconds into the sequence. Setting it shows that moment without firing signals.
    double time() const { return time_; }
    void set_time(double seconds);
    double duration() const;
    PlayState state() const { return state_; }

    // Stops a playing sequence before the asset changes.
    void set_playableAsset(SequenceAsset* asset);
    void SetBinding(const std::string& track, GameObject* target);
    GameObject* GetBinding(const std::string& track) const;

    void OnEnable() override;
    void Update() override;
    // A director that does not play advances nothing.
    bool AtRest() const override { return !playing(); }
    void OnDisable() override;

    static void Reflect(Reflector<PlayableDirector>& r);

private:
    void Build();
    void RestoreAll();
    void EvaluateAt(const Playhead& playhead);
    void Advance(double dt);
    bool playing() const { return state_ == PlayState::Playing; }

    double time_ = 0.0;
    PlayState state_ = PlayState::Stopped;
    std::vector<std::unique_ptr<TrackPlayer>> players_;
    bool rebuild_ = false;     // bindings changed while playing
    bool evaluating_ = false;  // tracks are running: a stop asked for by one of them waits
    bool stopRequested_ = false;
};

}  // namespace deadeye
