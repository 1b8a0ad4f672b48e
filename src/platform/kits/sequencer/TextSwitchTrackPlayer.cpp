// Text switching on a label found among the bound object's components.
#include "platform/kits/sequencer/TextSwitchTrackPlayer.h"

namespace deadeye {

// Looks the label up once, at construction, and leaves the timing to the inherited Evaluate and
// Restore. These ask TargetAlive before they reach Read or Write, which use label_ unchecked.
TextSwitchTrackPlayer::TextSwitchTrackPlayer(Clips clips, GameObject* target)
    : OverridingTrackPlayer(std::move(clips)), label_(FindOn<TextSwitchTarget>(target)), owner_(dynamic_cast<Object*>(label_)) {}

bool TextSwitchTrackPlayer::TargetAlive() const { return label_ != nullptr && owner_; }

// Restore compares the whole style: if another writer changed just one part, none is put back.
TextSwitchStyle TextSwitchTrackPlayer::Read() const { return {label_->labelText(), label_->labelColor(), label_->labelFontSize()}; }

void TextSwitchTrackPlayer::Write(const TextSwitchStyle& value) {
    label_->set_labelText(value.text);
    label_->set_labelColor(value.color);
    label_->set_labelFontSize(value.fontSize);
}

TextSwitchStyle TextSwitchTrackPlayer::ValueAt(const SequenceClip& clip, double) const { return {clip.text, clip.color, clip.fontSize}; }

}  // namespace deadeye
