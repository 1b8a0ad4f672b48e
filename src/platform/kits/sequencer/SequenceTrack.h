// A named row of clips in a sequence; the director binds each track name to a scene object
// that the track's clips act on. In content: {"name": "Hero", "postPlayback": 0, "clips": [...]}.
#pragma once

#include <string>
#include <vector>

#include "platform/kits/sequencer/SequenceClip.h"

namespace deadeye {

template <class T>
class Reflector;

// What an activation track leaves its object as when playback stops.
enum class ActivationPostPlayback { Revert = 0, Active = 1, Inactive = 2, LeaveAsIs = 3 };

struct SequenceTrack {
    std::string name;
    ActivationPostPlayback postPlayback = ActivationPostPlayback::Revert;
    std::vector<SequenceClip> clips;

    static void Reflect(Reflector<SequenceTrack>& r);
};

}  // namespace deadeye
