// Time dilation through the shared time scale.
#include "platform/kits/sequencer/TimeDilationTrackPlayer.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace deadeye {

float TimeDilationTrackPlayer::Read() const { return Time::timeScale; }
void TimeDilationTrackPlayer::Write(const float& value) { Time::timeScale = value; }
float TimeDilationTrackPlayer::ValueAt(const SequenceClip& clip, double) const { return std::max(0.f, clip.timeScale); }

}  // namespace deadeye
