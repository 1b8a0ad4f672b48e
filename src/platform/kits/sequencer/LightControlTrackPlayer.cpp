// Light control on the bound object's light.
#include "platform/kits/sequencer/LightControlTrackPlayer.h"

namespace deadeye {

// Reads and writes four settings of the target's light as one value, so they are overridden and
// given back together. Read and Write use light_ unchecked, so TargetAlive must hold before either
// runs.
LightControlTrackPlayer::LightControlTrackPlayer(Clips clips, GameObject* target)
    : OverridingTrackPlayer(std::move(clips)), light_(target ? target->GetComponent<Light>() : nullptr) {}

LightControlSetting LightControlTrackPlayer::Read() const {
    return {light_->color, light_->intensity, light_->bounceIntensity, light_->range};
}

void LightControlTrackPlayer::Write(const LightControlSetting& value) {
    light_->color = value.color;
    light_->intensity = value.intensity;
    light_->bounceIntensity = value.bounceIntensity;
    light_->range = value.range;
}

// The time is ignored: a clip's setting is constant from start to end.
LightControlSetting LightControlTrackPlayer::ValueAt(const SequenceClip& clip, double) const {
    return {clip.color, clip.intensity, clip.bounceIntensity, clip.range};
}

}  // namespace deadeye
