// What a cut-scene text track switches: a label's text, colour and font size. Labels
// implement it.
#pragma once

#include "platform/kits/tween/TextTarget.h"
#include "platform/math/Color.h"

namespace deadeye {

class TextSwitchTarget : public TextTarget {
public:
    virtual Color labelColor() const = 0;
    virtual void set_labelColor(const Color& color) = 0;
    virtual int labelFontSize() const = 0;
    virtual void set_labelFontSize(int size) = 0;
};

}  // namespace deadeye
