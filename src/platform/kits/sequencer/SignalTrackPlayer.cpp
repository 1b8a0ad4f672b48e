// Signals: fired once each time playback moves across them; a jump of the time moves across nothing.
#include "platform/kits/sequencer/SignalTrackPlayer.h"

namespace deadeye {

SignalTrackPlayer::SignalTrackPlayer(Clips clips, GameObject* target) : TrackPlayer(std::move(clips)) {
    for (const SequenceClip* clip : clips_) {
        PersistentCall call = clip->call;
        call.target = Ref<GameObject>(target);
        calls_.push_back(std::move(call));
    }
}

void SignalTrackPlayer::Evaluate(const Playhead& playhead) {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        const double at = clips_[i]->start;
        if (playhead.previous < at && at <= playhead.time) calls_[i].Invoke({});
    }
}

}  // namespace deadeye
