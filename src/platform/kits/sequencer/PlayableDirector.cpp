// Playback of a sequence: the playhead, wrapping at the end, and the tracks' players.
#include "platform/kits/sequencer/PlayableDirector.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
// Just before `t`, so that signals placed exactly at `t` fire when playback starts there.
double JustBefore(double t) { return std::nextafter(t, -std::numeric_limits<double>::infinity()); }
}  // namespace

// Zero without an asset, so set_time then clamps every finite time to 0.
double PlayableDirector::duration() const { return playableAsset ? playableAsset->length() : 0.0; }

GameObject* PlayableDirector::GetBinding(const std::string& track) const {
    for (const SequenceBinding& binding : bindings)
        if (binding.track == track) return binding.target.get();
    return nullptr;
}

void PlayableDirector::SetBinding(const std::string& track, GameObject* target) {
    auto found = std::find_if(bindings.begin(), bindings.end(), [&](const SequenceBinding& b) { return b.track == track; });
    if (found != bindings.end()) found->target = Ref<GameObject>(target);
    else bindings.push_back({track, Ref<GameObject>(target)});
    // Existing players still hold the old target. The next EvaluateAt restores through them before
    // it builds new ones, so the old object gets its state back.
    if (state_ != PlayState::Stopped) rebuild_ = true;
}

void PlayableDirector::set_playableAsset(SequenceAsset* asset) {
    Stop();
    playableAsset = Ref<SequenceAsset>(asset);
}

// Makes one player for each kind of clip a track holds: two light clips and a signal on one track
// give two players. The order of tracks, then of kinds, is also the order of evaluation, so a
// track's signals run after its other clips.
void PlayableDirector::Build() {
    players_.clear();
    rebuild_ = false;
    const SequenceAsset* asset = playableAsset.get();
    if (asset == nullptr) return;
    constexpr ClipKind kinds[] = {ClipKind::Activation,   ClipKind::TextSwitch,           ClipKind::TimeDilation,
                                  ClipKind::LightControl, ClipKind::ScreenFade,           ClipKind::NavigationDestination,
                                  ClipKind::Signal};
    for (const SequenceTrack& track : asset->tracks) {
        GameObject* binding = GetBinding(track.name);
        for (ClipKind kind : kinds) {
            TrackPlayer::Clips clips;
            // Players get pointers into the asset's clip lists, so those lists must not change
            // while players exist.
            for (const SequenceClip& clip : track.clips)
                if (clip.kind == kind) clips.push_back(&clip);
            if (!clips.empty()) players_.push_back(TrackPlayer::Create(kind, std::move(clips), track, binding));
        }
    }
}

// Runs backwards because a later player may have noted a state that an earlier one had already
// changed. Undoing the later one first lets the earlier one put back the original.
void PlayableDirector::RestoreAll() {
    for (auto it = players_.rbegin(); it != players_.rend(); ++it) (*it)->Restore();
}

void PlayableDirector::EvaluateAt(const Playhead& playhead) {
    if (rebuild_) {
        RestoreAll();
        Build();
    }
    // A track may call Stop, for instance through a signal. Clearing players_ inside the loop
    // would destroy the player that is running, so Stop only leaves a request while this flag is
    // set.
    evaluating_ = true;
    for (const auto& player : players_) player->Evaluate(playhead);
    evaluating_ = false;
    if (stopRequested_) {
        stopRequested_ = false;
        Stop();
    }
}

void PlayableDirector::Play() {
    if (!playableAsset || playing()) return;
    const bool resuming = state_ == PlayState::Paused;
    state_ = PlayState::Playing;
    played.Invoke(this);
    // A listener of played may have stopped or paused the director. A resumed sequence keeps its
    // time and players, so it skips the fresh start below.
    if (!playing() || resuming) return;
    // A start time that is not a number starts at the beginning.
    time_ = std::isfinite(initialTime) ? std::clamp(initialTime, 0.0, duration()) : 0.0;
    Build();
    EvaluateAt({JustBefore(time_), time_, time_ >= duration()});
}

void PlayableDirector::Play(SequenceAsset* asset) {
    // Asking for the asset already set leaves it in place, so a paused sequence goes on from where
    // it was.
    if (asset != playableAsset.get()) set_playableAsset(asset);
    Play();
}

void PlayableDirector::Pause() {
    if (!playing()) return;
    state_ = PlayState::Paused;
    paused.Invoke(this);
}

void PlayableDirector::Resume() {
    if (state_ == PlayState::Paused) Play();
}

void PlayableDirector::Stop() {
    if (evaluating_) {
        stopRequested_ = true;
        return;
    }
    if (state_ == PlayState::Stopped) return;
    RestoreAll();
    players_.clear();
    state_ = PlayState::Stopped;
    time_ = 0.0;
    // Raised last, so listeners find the director stopped at time 0 with its players gone and may
    // call Play again.
    stopped.Invoke(this);
}

void PlayableDirector::set_time(double seconds) {
    // A time that is not a number would stay so for good, even through a loop's wrap.
    if (!std::isfinite(seconds)) {
        Log::Line("PlayableDirector: ignored the time ", seconds, " on ", gameObject()->name());
        return;
    }
    time_ = std::clamp(seconds, 0.0, duration());
    // Both ends of the step are the same moment, so no stretch of time is crossed in which a
    // signal could fire.
    if (state_ != PlayState::Stopped) EvaluateAt({time_, time_, time_ >= duration()});
}

// Moves the playhead by dt and evaluates the stretch crossed. A step that reaches the end is cut
// at the length, so clips and signals up to the last moment still get their turn before the wrap
// mode decides what follows.
void PlayableDirector::Advance(double dt) {
    const double length = duration();
    const double previous = time_;
    time_ += dt;
    if (time_ < length) return EvaluateAt({previous, time_, false});
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            // The state stays Playing, so each later frame lands here again and evaluates the last
            // moment with both ends at the length.
            time_ = length;
            EvaluateAt({previous, length, true});
            return;
        case DirectorWrapMode::None:
            time_ = length;
            EvaluateAt({previous, length, true});
            Stop();
            return;
        case DirectorWrapMode::Loop:
            // A loop without length cannot wrap: fmod by zero gives a value that is not a number.
            if (length <= 0.0) {
                time_ = 0.0;
                return EvaluateAt({0.0, 0.0, false});
            }
            // A loop's wrap takes two steps. With length 6, a frame from 5.9 to 6.2 first
            // evaluates 5.9 to 6, then 0 to 0.2.
            EvaluateAt({previous, length, true});
            // A signal in the last stretch may have stopped or paused the director, and then no
            // new round begins.
            if (!playing()) return;
            time_ = std::fmod(time_, length);
            EvaluateAt({JustBefore(0.0), time_, false});
            return;
    }
}

void PlayableDirector::OnEnable() {
    if (playOnAwake && playableAsset) Play();
}

void PlayableDirector::Update() {
    if (!playing()) return;
    Advance(timeUpdateMode == DirectorUpdateMode::GameTime ? Time::deltaTime : Time::unscaledDeltaTime);
}

void PlayableDirector::OnDisable() { Stop(); }

void PlayableDirector::Reflect(Reflector<PlayableDirector>& r) {
    r.base<Behaviour>();
    r.field("playableAsset", &PlayableDirector::playableAsset).field("bindings", &PlayableDirector::bindings);
    r.field("playOnAwake", &PlayableDirector::playOnAwake).field("timeUpdateMode", &PlayableDirector::timeUpdateMode);
    r.field("extrapolationMode", &PlayableDirector::extrapolationMode).field("initialTime", &PlayableDirector::initialTime);
    // The cast picks the overload without arguments, since the name Play alone is ambiguous.
    r.method("Play", static_cast<void (PlayableDirector::*)()>(&PlayableDirector::Play));
    r.method("Pause", &PlayableDirector::Pause).method("Resume", &PlayableDirector::Resume);
    r.method("Stop", &PlayableDirector::Stop);
}

DEADEYE_REGISTER(PlayableDirector)

}  // namespace deadeye
