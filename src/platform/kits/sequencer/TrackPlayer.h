// The running side of one kind of clip on one track: brings the bound object to what the
// clips say at the playhead, and gives back what it changed when playback stops.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/kits/sequencer/SequenceTrack.h"

namespace deadeye {

// Where playback is: it moved from `previous` to `time` (seconds); a set time or a held
// frame has previous == time. `atEnd` holds the sequence's last frame.
struct Playhead {
    double previous = 0.0;
    double time = 0.0;
    bool atEnd = false;
};

class TrackPlayer {
public:
    using Clips = std::vector<const SequenceClip*>;

    virtual ~TrackPlayer() = default;
    virtual void Evaluate(const Playhead& playhead) = 0;
    virtual void Restore() = 0;

    // The player for clips of one kind of a track bound to `binding` (may be null).
    static std::unique_ptr<TrackPlayer> Create(ClipKind kind, Clips clips, const SequenceTrack& track, GameObject* binding);

protected:
    explicit TrackPlayer(Clips clips) : clips_(std::move(clips)) {}
    // The clip playing at the playhead; of overlapping clips the later listed wins.
    const SequenceClip* ActiveClip(const Playhead& playhead) const;
    // The first component of the object that presents interface I.
    template <class I>
    static I* FindOn(GameObject* object) {
        if (object == nullptr) return nullptr;
        for (const auto& component : object->components())
            if (auto* found = dynamic_cast<I*>(component.get())) return found;
        return nullptr;
    }

    Clips clips_;
};

// A track that sets a value on its target while one of its clips plays and puts the old
// value back afterwards, unless someone else changed the value in the meantime. It writes
// only when its own value changes, so it never fights other writers frame after frame.
template <class State>
class OverridingTrackPlayer : public TrackPlayer {
public:
    void Evaluate(const Playhead& playhead) final {
        if (!TargetAlive()) return;
        const SequenceClip* clip = ActiveClip(playhead);
        if (clip == nullptr) return Restore();
        const State value = ValueAt(*clip, playhead.time);
        if (!overriding_) {
            original_ = Read();
            overriding_ = true;
        } else if (value == written_) {
            return;
        }
        Write(value);
        written_ = value;
    }
    void Restore() final {
        if (overriding_ && TargetAlive() && Read() == written_) Write(original_);
        overriding_ = false;
    }

protected:
    using TrackPlayer::TrackPlayer;
    virtual bool TargetAlive() const = 0;
    virtual State Read() const = 0;
    virtual void Write(const State& value) = 0;
    virtual State ValueAt(const SequenceClip& clip, double time) const = 0;

private:
    bool overriding_ = false;
    State original_{};
    State written_{};
};

}  // namespace deadeye
