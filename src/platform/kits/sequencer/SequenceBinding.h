// Which scene object a director gives to the sequence's track of a name.
// In content: {"track": "Hero", "target": {"ref": "Cutscene/Hero"}}.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T>
class Reflector;

struct SequenceBinding {
    std::string track;
    Ref<GameObject> target;

    static void Reflect(Reflector<SequenceBinding>& r);
};

}  // namespace deadeye
