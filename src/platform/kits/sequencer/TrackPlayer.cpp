// Choosing the player of a clip kind, and the clip playing at the playhead.
#include "platform/kits/sequencer/TrackPlayer.h"

#include "platform/kits/sequencer/ActivationTrackPlayer.h"
#include "platform/kits/sequencer/LightControlTrackPlayer.h"
#include "platform/kits/sequencer/NavigationTrackPlayer.h"
#include "platform/kits/sequencer/ScreenFadeTrackPlayer.h"
#include "platform/kits/sequencer/SignalTrackPlayer.h"
#include "platform/kits/sequencer/TextSwitchTrackPlayer.h"
#include "platform/kits/sequencer/TimeDilationTrackPlayer.h"

namespace deadeye {

// Builds the player for a clip kind and finds the clip that counts at a given time. Time dilation
// and screen fade act on no bound object, so their players are not given the binding. Players keep
// pointers to the clips, so the sequence's clips must outlive them.
std::unique_ptr<TrackPlayer> TrackPlayer::Create(ClipKind kind, Clips clips, const SequenceTrack& track, GameObject* binding) {
    switch (kind) {
        case ClipKind::Activation: return std::make_unique<ActivationTrackPlayer>(std::move(clips), binding, track.postPlayback);
        case ClipKind::TextSwitch: return std::make_unique<TextSwitchTrackPlayer>(std::move(clips), binding);
        case ClipKind::TimeDilation: return std::make_unique<TimeDilationTrackPlayer>(std::move(clips));
        case ClipKind::LightControl: return std::make_unique<LightControlTrackPlayer>(std::move(clips), binding);
        case ClipKind::ScreenFade: return std::make_unique<ScreenFadeTrackPlayer>(std::move(clips));
        case ClipKind::NavigationDestination: return std::make_unique<NavigationTrackPlayer>(std::move(clips), binding);
        case ClipKind::Signal: return std::make_unique<SignalTrackPlayer>(std::move(clips), binding);
    }
    return nullptr;
}

// Runs through the whole list without stopping, so a later match replaces an earlier one: with
// clips at 0-3 and 2-5, time 2.5 gives the second. In a gap the result is null, on which an
// overriding track restores its target.
const SequenceClip* TrackPlayer::ActiveClip(const Playhead& playhead) const {
    const SequenceClip* active = nullptr;
    for (const SequenceClip* clip : clips_)
        if (clip->Covers(playhead.time, playhead.atEnd)) active = clip;
    return active;
}

}  // namespace deadeye
