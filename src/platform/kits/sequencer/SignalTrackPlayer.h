// Calls each signal clip's method on the bound object when playback passes the clip's time.
#pragma once

#include <vector>

#include "platform/core/PersistentCall.h"
#include "platform/kits/sequencer/TrackPlayer.h"

namespace deadeye {

class SignalTrackPlayer : public TrackPlayer {
public:
    SignalTrackPlayer(Clips clips, GameObject* target);
    void Evaluate(const Playhead& playhead) override;
    void Restore() override {}

private:
    std::vector<PersistentCall> calls_;  // one per clip, aimed at the bound object
};

}  // namespace deadeye
