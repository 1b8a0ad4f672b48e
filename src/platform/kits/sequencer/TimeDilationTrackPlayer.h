// Sets the engine's time scale while a time dilation clip plays and restores it after.
#pragma once

#include "platform/kits/sequencer/TrackPlayer.h"

namespace deadeye {

class TimeDilationTrackPlayer : public OverridingTrackPlayer<float> {
public:
    explicit TimeDilationTrackPlayer(Clips clips) : OverridingTrackPlayer(std::move(clips)) {}

protected:
    bool TargetAlive() const override { return true; }
    float Read() const override;
    void Write(const float& value) override;
    float ValueAt(const SequenceClip& clip, double time) const override;
};

}  // namespace deadeye
