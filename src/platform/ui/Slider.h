// A value between a minimum and a maximum, set by code or by dragging along the slider.
// The value is always kept inside the range, and rounded when whole numbers are asked
// for; listeners hear of a change only, never of a set to the same value. A value that is
// not a number is refused and leaves the slider as it was.
#pragma once

#include "platform/core/PersistentEvent.h"
#include "platform/core/Ref.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace deadeye {

template <class T> class Reflector;

enum class SliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public DragHandler {
public:
    // Optional visuals: the fill stretches to the value, the handle sits on it.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    PersistentEvent<float> onValueChanged;

    float value() const;
    void set_value(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void set_normalizedValue(float fraction);

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Changing the range or the rounding keeps the value inside and tells of a change.
    void set_minValue(float v);
    void set_maxValue(float v);
    void set_wholeNumbers(bool whole);

    // Where on screen the pointer stands when the slider shows this value.
    Vector2 ScreenPointForValue(float value);

    void OnPointerDown(PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEnable() override;

    static void Reflect(Reflector<Slider>& r);

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    // After a change of range or rounding: keeps the value inside, tells if it moved.
    void Reconstrain(float before);
    void UpdateVisuals();
    // The rectangle the handle travels along, in screen pixels.
    Rect TrackRect();
    bool horizontal() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft; }
    bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }
    void DragTo(const Vector2& screenPoint);

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    bool wholeNumbers_ = false;
    float value_ = 0.f;
    Vector2 grabOffset_{0.f};  // pointer offset from the handle's centre when the press took the handle
};

}  // namespace deadeye
