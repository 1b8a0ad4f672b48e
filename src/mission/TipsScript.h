// A tip line: one of the designer's tips, picked at random when the label first shows.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Text;

class TipsScript : public Behaviour {
public:
    std::vector<std::string> tips;
    Ref<Text> tipsText;

    void Start() override;

    static void Reflect(Reflector<TipsScript>& r);
};

}  // namespace deadeye
