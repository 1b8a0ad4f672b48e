// Slider values, range changes, pointer dragging and the fill and handle visuals.
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Keeps a slider's value inside its range and mirrors it in the anchors of the fill and handle.
// New values go through Set and changed limits through Reconstrain; both constrain, then update
// the visuals, then notify, so listeners see the anchors already moved. Presses and drags become a
// fraction of the track in DragTo and join the same path through set_normalizedValue.
float Slider::Constrain(float v) const {
    // The limits may be given in reverse, while std::clamp requires low not to exceed high.
    const float low = std::min(minValue_, maxValue_), high = std::max(minValue_, maxValue_);
    v = std::clamp(v, low, high);
    return wholeNumbers_ ? Mathf::Round(v) : v;
}

// Reflection binds value_ directly, so the stored number may lie outside the range; constraining
// on each read hides that.
float Slider::value() const { return Constrain(value_); }

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;  // no place on the track: the value stays
    // Compared with the value as readers saw it, so merely tidying an out-of-range stored number
    // fires no event.
    const float previous = value();
    value_ = Constrain(v);
    UpdateVisuals();
    if (notify && value_ != previous) onValueChanged.Invoke(value_);
}

void Slider::set_value(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.f;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::set_normalizedValue(float fraction) {
    if (std::isnan(fraction)) return;
    // Computed in double so that a fraction taken from the value gives the value back.
    const double v = minValue_ + (static_cast<double>(maxValue_) - minValue_) * Mathf::Clamp01(fraction);
    // With whole numbers on a 0..10 range, a fraction of 0.34 gives 3.4, which Set then rounds to
    // 3.
    set_value(static_cast<float>(v));
}

void Slider::set_minValue(float v) {
    const float before = value();
    minValue_ = v;
    Reconstrain(before);
}

void Slider::set_maxValue(float v) {
    // Must be read before the limit changes. With value 8, lowering the maximum from 10 to 5 gives
    // 5 against a previous 8 and notifies; read afterwards, both would be 5.
    const float before = value();
    maxValue_ = v;
    Reconstrain(before);
}

void Slider::set_wholeNumbers(bool whole) {
    const float before = value();
    wholeNumbers_ = whole;
    Reconstrain(before);
}

void Slider::Reconstrain(float before) {
    // The narrowed value is stored, so widening the range again does not bring the old one back.
    value_ = Constrain(value_);
    UpdateVisuals();
    if (value_ != before) onValueChanged.Invoke(value_);
}

Rect Slider::TrackRect() {
    // The handle and fill travel inside their parents' areas when there are any.
    for (RectTransform* visual : {handleRect.get(), fillRect.get()})
        if (visual != nullptr)
            if (RectTransform* area = visual->parentRect()) return area->ScreenRect();
    RectTransform* own = GetComponent<RectTransform>();
    if (own == nullptr) own = gameObject()->AddComponent<RectTransform>();
    return own->ScreenRect();
}

Vector2 Slider::ScreenPointForValue(float v) {
    const Rect track = TrackRect();
    float t = Mathf::Approximately(minValue_, maxValue_) ? 0.f : Mathf::InverseLerp(minValue_, maxValue_, Constrain(v));
    // On a 0..10 range, 3 lies at 0.3, or at 0.7 when reversed; a track from x 100, 200 wide, then
    // gives 240.
    if (reversed()) t = 1.f - t;
    if (horizontal()) return {track.x + track.width * t, track.center().y};
    return {track.center().x, track.y + track.height * t};
}

void Slider::DragTo(const Vector2& screenPoint) {
    const Rect track = TrackRect();
    const Vector2 p = screenPoint - grabOffset_;
    // The floor on the size avoids dividing by zero on a track with no extent.
    const double along = horizontal() ? (static_cast<double>(p.x) - track.x) / std::max(1e-6f, track.width)
                                      : (static_cast<double>(p.y) - track.y) / std::max(1e-6f, track.height);
    double t = std::clamp(along, 0.0, 1.0);
    // Halfway to the middle of the track, 0.25 becomes 0.75 when reversed, or 7.5 on a 0..10
    // range.
    if (reversed()) t = 1.0 - t;
    set_normalizedValue(static_cast<float>(t));
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable()) return;
    // Cleared on each accepted press, or the offset of an earlier handle grab would shift a press
    // on the track.
    grabOffset_ = {0.f, 0.f};
    // A press on the handle keeps the value where it is; a press on the track jumps there.
    if (handleRect && handleRect->ScreenRect().Contains(event.position)) {
        // A handle centred at 200 and grabbed at 206 keeps an offset of 6, so dragging to 216 puts
        // its centre at 210 instead of jumping to the pointer.
        grabOffset_ = event.position - handleRect->ScreenRect().center();
        if (horizontal()) grabOffset_.y = 0.f;
        else grabOffset_.x = 0.f;
        return;
    }
    DragTo(event.position);
}

// Lets the value follow from the first pixel of movement.
void Slider::OnInitializePotentialDrag(PointerEventData& event) { event.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& event) {
    if (IsInteractable()) DragTo(event.position);
}

// Values filled in through reflection do not pass through Set, so the anchors are brought in line
// here.
void Slider::OnEnable() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    if (fillRect) {
        Vector2 low{0.f, 0.f}, high{1.f, 1.f};
        // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; on the other axis it spans
        // the whole parent.
        if (reversed()) low[axis] = 1.f - t;
        else high[axis] = t;
        fillRect->set_anchorMin(low);
        fillRect->set_anchorMax(high);
    }
    if (handleRect) {
        Vector2 low{0.f, 0.f}, high{1.f, 1.f};
        // Equal anchors pin the handle to one point along the track, while the other axis
        // stretches.
        low[axis] = high[axis] = reversed() ? 1.f - t : t;
        handleRect->set_anchorMin(low);
        handleRect->set_anchorMax(high);
    }
}

void Slider::Reflect(Reflector<Slider>& r) {
    r.base<Selectable>();
    r.field("fillRect", &Slider::fillRect).field("handleRect", &Slider::handleRect);
    r.field("direction", &Slider::direction).field("minValue", &Slider::minValue_);
    r.field("maxValue", &Slider::maxValue_).field("wholeNumbers", &Slider::wholeNumbers_);
    r.field("value", &Slider::value_).field("onValueChanged", &Slider::onValueChanged);
}

DEADEYE_REGISTER(Slider)

}  // namespace deadeye
