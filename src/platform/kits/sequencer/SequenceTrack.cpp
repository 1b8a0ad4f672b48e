// Content fields of a sequence track.
#include "platform/kits/sequencer/SequenceTrack.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void SequenceTrack::Reflect(Reflector<SequenceTrack>& r) {
    r.field("name", &SequenceTrack::name).field("postPlayback", &SequenceTrack::postPlayback);
    r.field("clips", &SequenceTrack::clips);
}

}  // namespace deadeye
