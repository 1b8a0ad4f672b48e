// Hands the playing clip's destination to the bound navigation agent, once per clip start.
#pragma once

#include "platform/core/Ref.h"
#include "platform/kits/nav/NavMeshAgent.h"
#include "platform/kits/sequencer/TrackPlayer.h"

namespace deadeye {

class NavigationTrackPlayer : public TrackPlayer {
public:
    NavigationTrackPlayer(Clips clips, GameObject* target);
    void Evaluate(const Playhead& playhead) override;
    void Restore() override;

private:
    Ref<NavMeshAgent> agent_;
    const SequenceClip* current_ = nullptr;
    bool handedOver_ = false;  // the playing clip's destination reached the agent; cleared when a clip starts
};

}  // namespace deadeye
