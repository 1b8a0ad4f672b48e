// Window events to pointer events, swipe axes, the zoom slider and the fire button.
#include "app/WindowedFrontInput.h"

#include "app/SessionRecorder.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchPad.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace deadeye {

namespace {

// Turns queued window events into the frame's pointer events and swipe axes. Feed collects events
// before a frame and Poll, called within it, empties the queue in order, so several moves in one
// frame each add their own axis entry. Wheel notches act on a slider at once, and Space becomes a
// pointer press at the fire button's centre. Both find their widget by raycasting through the
// interface, so a covered control is not reached. Drags and the held key are remembered between
// polls until their release.
constexpr const char* kFireButton = "Fire1";
constexpr const char* kFireKey = "Space";

// The widget a finger at this point reaches: the one on or above the top-most graphic.
template <class Widget>
Widget* ReachedAt(const Vector2& point) {
    // Only the first hit counts: a panel in front of a widget hides it, and the search goes from
    // that graphic up through its parents, so a slider's handle leads to the slider.
    const std::vector<Graphic*> hits = EventSystem::For(World::Current()).RaycastAll(point);
    return hits.empty() ? nullptr : hits.front()->GetComponentInParent<Widget>();
}

// Whether a point shows the view: no interface there, or only the touch pad that aims it.
bool OverView(const Vector2& point) {
    if (EventSystem::For(World::Current()).RaycastAll(point).empty()) return true;
    const TouchPad* pad = ReachedAt<TouchPad>(point);
    // A disabled pad counts as ordinary interface, so the point no longer shows the view.
    return pad != nullptr && pad->isActiveAndEnabled();
}

}  // namespace

void WindowedFrontInput::Feed(const std::vector<WindowEvent>& events) {
    // Appends rather than replaces, so events fed twice before a poll are all kept.
    pending_.insert(pending_.end(), events.begin(), events.end());
}

void WindowedFrontInput::Poll(InputFrame& frame) {
    using Kind = WindowEvent::Kind;
    std::vector<WindowEvent> events = std::move(pending_);
    // A moved-from vector has no guaranteed content, so it is cleared before the next Feed appends
    // to it.
    pending_.clear();
    EventSystem& interface = EventSystem::For(World::Current());
    for (const WindowEvent& e : events) {
        switch (e.kind) {
            case Kind::PointerDown:
                frame.pointers.push_back({PointerInput::Phase::Down, e.pointerId, e.position});
                // Whether a pointer drags the view is decided once, at the press, and holds even
                // if it later crosses a button. A touch pad is a hit too, so a press on it starts
                // no drag here.
                if (interface.RaycastAll(e.position).empty()) viewDrags_[e.pointerId] = e.position;
                else viewDrags_.erase(e.pointerId);
                break;
            case Kind::PointerMove:
                frame.pointers.push_back({PointerInput::Phase::Move, e.pointerId, e.position});
                if (auto it = viewDrags_.find(e.pointerId); it != viewDrags_.end()) {
                    // Measured from the last move, not from the press: going from 100 to 104 to
                    // 110 gives 4 and then 6. A pointer without a recorded press, such as a
                    // hovering mouse, adds no axes.
                    const Vector2 moved = e.position - it->second;
                    frame.axes.push_back({"Mouse X", moved.x});
                    frame.axes.push_back({"Mouse Y", moved.y});
                    it->second = e.position;
                }
                break;
            case Kind::PointerUp:
            case Kind::PointerCancel:
                frame.pointers.push_back(
                    {e.kind == Kind::PointerUp ? PointerInput::Phase::Up : PointerInput::Phase::Cancel, e.pointerId, e.position});
                viewDrags_.erase(e.pointerId);
                break;
            case Kind::Wheel:
                // Notches are recorded rather than the slider's resulting value, and ahead of the
                // frame's pointer lines, which are written at the end of the poll.
                if (recorder_) recorder_->Wheel(e.position, e.wheelSteps);
                StepWheelSlider(e.position, e.wheelSteps);
                break;
            case Kind::KeyDown:
            case Kind::KeyUp:
                if (e.key == kFireKey) PressFireKey(e.kind == Kind::KeyDown, frame);
                break;
            case Kind::Quit:
            case Kind::Resized: break;  // the front end itself handles these
        }
    }
    // Comes after all events, so the presses made by Space are recorded as plain pointer events.
    if (recorder_) recorder_->Input(frame);
}

// Returns null over an interface element without a usable slider; it does not fall back to the
// zoom slider there.
Slider* WindowedFrontInput::WheelTarget(const Vector2& position) {
    auto usable = [](Slider* slider) { return slider && slider->IsInteractable() ? slider : nullptr; };
    if (!OverView(position)) return usable(ReachedAt<Slider>(position));
    // The zoom slider is tested at the point of its current value, so one whose handle is covered
    // is passed over.
    for (Slider* slider : World::Current().FindObjectsOfType<Slider>())
        if (slider->gameObject()->name() == kZoomSliderName && usable(slider) &&
            ReachedAt<Slider>(slider->ScreenPointForValue(slider->value())) == slider)
            return slider;
    return nullptr;
}

TouchButton* WindowedFrontInput::FireButton() {
    for (TouchButton* button : World::Current().FindObjectsOfType<TouchButton>()) {
        if (button->buttonName != kFireButton || !button->isActiveAndEnabled()) continue;
        auto* rect = button->GetComponent<RectTransform>();
        // The button must be the widget reached at its own centre; an overlay there makes Space do
        // nothing.
        if (rect && ReachedAt<TouchButton>(rect->ScreenRect().center()) == button) return button;
    }
    return nullptr;
}

void WindowedFrontInput::StepWheelSlider(const Vector2& position, float steps) {
    Slider* slider = WheelTarget(position);
    if (slider == nullptr || steps == 0.f) return;
    float step = (slider->maxValue() - slider->minValue()) * kWheelStep;
    // A range of 0 to 4 gives 0.4, which would round to 0 and never move a whole-number slider, so
    // one notch moves at least 1. A range of 0 to 30 gives 3.
    if (slider->wholeNumbers()) step = std::max(1.f, Mathf::Round(step));
    slider->set_value(slider->value() + step * steps);
}

void WindowedFrontInput::PressFireKey(bool down, InputFrame& frame) {
    // Repeated key-down events while Space is held find the press already set and are ignored.
    if (down && !fireKeyPress_) {
        TouchButton* button = FireButton();
        if (button == nullptr) return;
        // The point is kept so the release lands where the press did, even if the button has moved
        // or gone. With no button found nothing is stored, and the later key-up sends nothing.
        fireKeyPress_ = button->GetComponent<RectTransform>()->ScreenRect().center();
        frame.pointers.push_back({PointerInput::Phase::Down, kFireKeyPointer, *fireKeyPress_});
    } else if (!down && fireKeyPress_) {
        frame.pointers.push_back({PointerInput::Phase::Up, kFireKeyPointer, *fireKeyPress_});
        fireKeyPress_.reset();
    }
}

}  // namespace deadeye
