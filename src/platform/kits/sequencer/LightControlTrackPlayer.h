// Gives the bound light the colour, intensity, bounce intensity and range of the playing clip.
#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Light.h"
#include "platform/kits/sequencer/TrackPlayer.h"

namespace deadeye {

struct LightControlSetting {
    Color color;
    float intensity = 0.f;
    float bounceIntensity = 0.f;
    float range = 0.f;
    bool operator==(const LightControlSetting&) const = default;
};

class LightControlTrackPlayer : public OverridingTrackPlayer<LightControlSetting> {
public:
    LightControlTrackPlayer(Clips clips, GameObject* target);

protected:
    bool TargetAlive() const override { return static_cast<bool>(light_); }
    LightControlSetting Read() const override;
    void Write(const LightControlSetting& value) override;
    LightControlSetting ValueAt(const SequenceClip& clip, double time) const override;

private:
    Ref<Light> light_;
};

}  // namespace deadeye
