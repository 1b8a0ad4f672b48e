// Activation: on while a clip plays; afterwards as the track's post-playback setting says.
#include "platform/kits/sequencer/ActivationTrackPlayer.h"

namespace deadeye {

// Switches the target on while a clip plays and off otherwise. The first Evaluate notes whether
// the object was active, and Restore ends with that state, a fixed one or no change, depending on
// postPlayback_.
ActivationTrackPlayer::ActivationTrackPlayer(Clips clips, GameObject* target, ActivationPostPlayback postPlayback)
    : TrackPlayer(std::move(clips)), target_(target), postPlayback_(postPlayback) {}

void ActivationTrackPlayer::Evaluate(const Playhead& playhead) {
    GameObject* target = target_.get();
    if (target == nullptr) return;
    if (!captured_) {
        wasActive_ = target->activeSelf();
        captured_ = true;
    }
    const bool active = ActiveClip(playhead) != nullptr;
    if (target->activeSelf() != active) target->SetActive(active);
}

void ActivationTrackPlayer::Restore() {
    GameObject* target = target_.get();
    if (target == nullptr || !captured_) return;
    // Clearing the flag makes a second Restore do nothing and lets the next Evaluate note the
    // object's state afresh.
    captured_ = false;
    switch (postPlayback_) {
        case ActivationPostPlayback::Revert: target->SetActive(wasActive_); break;
        case ActivationPostPlayback::Active: target->SetActive(true); break;
        case ActivationPostPlayback::Inactive: target->SetActive(false); break;
        case ActivationPostPlayback::LeaveAsIs: break;
    }
}

}  // namespace deadeye
