// Gives the bound light the colour, intensity, bounce intensity and range of the playing clip.
#pragma once

#include "platform/core/Ref.h"
#include "platform/kits/sequencer/Light.h"
#include "platform/kits/sequencer/TrackPlayer.h"

namespace deadeye {

struct LightSetting {
    Color color;
    float intensity = 0.f;
    float bounceIntensity = 0.f;
    float range = 0.f;
    bool operator==(const LightSetting&) const = default;
};

class LightControlTrackPlayer : public OverridingTrackPlayer<LightSetting> {
public:
    LightControlTrackPlayer(Clips clips, GameObject* target);

protected:
    bool TargetAlive() const override { return static_cast<bool>(light_); }
    LightSetting Read() const override;
    void Write(const LightSetting& value) override;
    LightSetting ValueAt(const SequenceClip& clip, double time) const override;

private:
    Ref<Light> light_;
};

}  // namespace deadeye
