// Text switching on a label found among the bound object's components.
#include "platform/kits/sequencer/TextSwitchTrackPlayer.h"

namespace deadeye {

TextSwitchTrackPlayer::TextSwitchTrackPlayer(Clips clips, GameObject* target)
    : OverridingTrackPlayer(std::move(clips)), label_(FindOn<TextSwitchTarget>(target)), owner_(dynamic_cast<Object*>(label_)) {}

bool TextSwitchTrackPlayer::TargetAlive() const { return label_ != nullptr && owner_; }

TextStyle TextSwitchTrackPlayer::Read() const { return {label_->text(), label_->color(), label_->fontSize()}; }

void TextSwitchTrackPlayer::Write(const TextStyle& value) {
    label_->set_text(value.text);
    label_->set_color(value.color);
    label_->set_fontSize(value.fontSize);
}

TextStyle TextSwitchTrackPlayer::ValueAt(const SequenceClip& clip, double) const { return {clip.text, clip.color, clip.fontSize}; }

}  // namespace deadeye
