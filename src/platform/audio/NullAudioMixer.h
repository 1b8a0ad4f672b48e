// An audio mixer without a device: playback advances, nothing is heard. Tests and the
// headless mode run on it.
#pragma once

#include "platform/audio/AudioMixer.h"

namespace deadeye {

class NullAudioMixer : public AudioMixer {
protected:
    void Output(const std::vector<AudioSource*>&, float) override {}
};

}  // namespace deadeye
