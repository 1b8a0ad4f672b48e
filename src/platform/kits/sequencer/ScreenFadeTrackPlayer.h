// Lays the clip's colour over the screen, its strength running from the clip's `from` to
// its `to` over the clip.
#pragma once

#include "platform/kits/sequencer/TrackPlayer.h"

namespace deadeye {

class ScreenFadeTrackPlayer : public OverridingTrackPlayer<Color> {
public:
    explicit ScreenFadeTrackPlayer(Clips clips) : OverridingTrackPlayer(std::move(clips)) {}

protected:
    bool TargetAlive() const override { return true; }
    Color Read() const override;
    void Write(const Color& value) override;
    Color ValueAt(const SequenceClip& clip, double time) const override;
};

}  // namespace deadeye
