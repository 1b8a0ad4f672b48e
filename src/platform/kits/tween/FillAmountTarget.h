// What a fill tween animates: a widget's fill amount (0 = empty, 1 = full). Widgets that
// fill (progress bars, radial images) implement it.
#pragma once

namespace deadeye {

class FillAmountTarget {
public:
    virtual ~FillAmountTarget() = default;
    virtual float fillAmount() const = 0;
    virtual void set_fillAmount(float amount) = 0;
};

}  // namespace deadeye
