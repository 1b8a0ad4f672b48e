// Content fields of a track binding.
#include "platform/kits/sequencer/SequenceBinding.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void SequenceBinding::Reflect(Reflector<SequenceBinding>& r) {
    r.field("track", &SequenceBinding::track).field("target", &SequenceBinding::target);
}

}  // namespace deadeye
