// Gives the bound label the text, colour and font size of the playing text clip.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/kits/sequencer/TextSwitchTarget.h"
#include "platform/kits/sequencer/TrackPlayer.h"

namespace deadeye {

struct TextSwitchStyle {
    std::string text;
    Color color;
    int fontSize = 0;
    bool operator==(const TextSwitchStyle&) const = default;
};

class TextSwitchTrackPlayer : public OverridingTrackPlayer<TextSwitchStyle> {
public:
    TextSwitchTrackPlayer(Clips clips, GameObject* target);

protected:
    bool TargetAlive() const override;
    TextSwitchStyle Read() const override;
    void Write(const TextSwitchStyle& value) override;
    TextSwitchStyle ValueAt(const SequenceClip& clip, double time) const override;

private:
    TextSwitchTarget* label_;
    Ref<Object> owner_;  // the label's component, for its liveness
};

}  // namespace deadeye
