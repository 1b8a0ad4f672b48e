// Shows the bound object while any activation clip plays and hides it otherwise.
#pragma once

#include "platform/core/Ref.h"
#include "platform/kits/sequencer/TrackPlayer.h"

namespace deadeye {

class ActivationTrackPlayer : public TrackPlayer {
public:
    ActivationTrackPlayer(Clips clips, GameObject* target, ActivationPostPlayback postPlayback);
    void Evaluate(const Playhead& playhead) override;
    void Restore() override;

private:
    Ref<GameObject> target_;
    ActivationPostPlayback postPlayback_;
    bool captured_ = false;
    bool wasActive_ = false;
};

}  // namespace deadeye
