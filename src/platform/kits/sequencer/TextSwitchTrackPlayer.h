// Gives the bound label the text, colour and font size of the playing text clip.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/kits/sequencer/TextSwitchTarget.h"
#include "platform/kits/sequencer/TrackPlayer.h"

namespace deadeye {

struct TextStyle {
    std::string text;
    Color color;
    int fontSize = 0;
    bool operator==(const TextStyle&) const = default;
};

class TextSwitchTrackPlayer : public OverridingTrackPlayer<TextStyle> {
public:
    TextSwitchTrackPlayer(Clips clips, GameObject* target);

protected:
    bool TargetAlive() const override;
    TextStyle Read() const override;
    void Write(const TextStyle& value) override;
    TextStyle ValueAt(const SequenceClip& clip, double time) const override;

private:
    TextSwitchTarget* label_;
    Ref<Object> owner_;  // the label's component, for its liveness
};

}  // namespace deadeye
