// Navigation destinations: given when a clip starts, retried while the agent cannot take it.
#include "platform/kits/sequencer/NavigationTrackPlayer.h"

namespace deadeye {

NavigationTrackPlayer::NavigationTrackPlayer(Clips clips, GameObject* target)
    : TrackPlayer(std::move(clips)), agent_(target ? target->GetComponent<NavMeshAgent>() : nullptr) {}

void NavigationTrackPlayer::Evaluate(const Playhead& playhead) {
    const SequenceClip* clip = ActiveClip(playhead);
    if (clip != current_) {
        current_ = clip;
        handedOver_ = false;
    }
    // An inactive agent refuses a destination; it gets it once it is back.
    if (clip != nullptr && !handedOver_ && agent_) handedOver_ = agent_->SetDestination(clip->destination);
}

void NavigationTrackPlayer::Restore() {
    current_ = nullptr;
    handedOver_ = false;
}

}  // namespace deadeye
