// Screen fades through the world's screen fade overlay.
#include "platform/kits/sequencer/ScreenFadeTrackPlayer.h"

#include "platform/kits/sequencer/ScreenFade.h"
#include "platform/math/Math.h"

namespace deadeye {

// Reads and writes the current world's overlay colour and works out the colour for a moment of a
// clip. Only the alpha changes over the clip.
Color ScreenFadeTrackPlayer::Read() const { return ScreenFade::Get().overlay(); }
void ScreenFadeTrackPlayer::Write(const Color& value) { ScreenFade::Get().set_overlay(value); }

Color ScreenFadeTrackPlayer::ValueAt(const SequenceClip& clip, double time) const {
    // A clip without duration counts as finished and shows `to` at once. From 0 to 1, starting at
    // 2 and lasting 4, time 3 gives t 0.25 and a quarter of the colour's own alpha.
    const float t = clip.duration > 0.f ? Mathf::Clamp01(static_cast<float>((time - clip.start) / clip.duration)) : 1.f;
    Color overlay = clip.color;
    overlay.a = clip.color.a * Mathf::Clamp01(Mathf::Lerp(clip.from, clip.to, t));
    return overlay;
}

}  // namespace deadeye
