// Scheduling scripted input frame by frame.
#include "platform/input/ScriptedInputSource.h"

#include <algorithm>

#include "platform/input/TouchPad.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace deadeye {

namespace {

// Keeps a queue of coming frames, with index 0 the next one polled. Scheduling calls add to these
// frames, and Poll removes the front one, runs its actions and appends its input to the caller's
// frame. Gestures on widgets become plain pointer events at screen points worked out when the call
// is made, so a widget that moves before the poll isn't followed.
Vector2 CentreOf(Component& widget) {
    // A widget without a RectTransform is taken to be at the screen origin.
    auto* rect = widget.GetComponent<RectTransform>();
    return rect ? rect->ScreenRect().center() : Vector2(0.f);
}

}  // namespace

// Adds empty frames until index ahead exists: with one frame queued, asking for index 2 appends
// two.
ScriptedInputSource::ScheduledFrame& ScriptedInputSource::Scheduled(std::size_t ahead) {
    while (frames_.size() <= ahead) frames_.emplace_back();
    return frames_[ahead];
}

void ScriptedInputSource::Poll(InputFrame& frame) {
    if (frames_.empty()) return;
    // Taken off first: an action may schedule input of its own for the frames after.
    ScheduledFrame scheduled = std::move(frames_.front());
    frames_.pop_front();
    for (const auto& action : scheduled.actions) action();
    const InputFrame& next = scheduled.input;
    // Appended, not assigned, so input already in the caller's frame is kept; the tap is or-ed for
    // the same reason.
    frame.pointers.insert(frame.pointers.end(), next.pointers.begin(), next.pointers.end());
    frame.axes.insert(frame.axes.end(), next.axes.begin(), next.axes.end());
    frame.buttons.insert(frame.buttons.end(), next.buttons.begin(), next.buttons.end());
    frame.tap = frame.tap || next.tap;
}

void ScriptedInputSource::Swipe(float dx, float dy, int frames) {
    // At least one frame, so a count of zero or less neither divides by zero nor loses the
    // movement. A dx of 30 over 3 frames puts 10 in each, on top of whatever is already scheduled
    // there.
    frames = std::max(1, frames);
    for (int i = 0; i < frames; ++i) {
        InputFrame& frame = Frame(static_cast<std::size_t>(i));
        frame.axes.push_back({"Mouse X", dx / static_cast<float>(frames)});
        frame.axes.push_back({"Mouse Y", dy / static_cast<float>(frames)});
    }
}

void ScriptedInputSource::PressButton(const std::string& name) { Frame(0).buttons.push_back({name, true}); }
void ScriptedInputSource::ReleaseButton(const std::string& name) { Frame(0).buttons.push_back({name, false}); }
void ScriptedInputSource::Tap() { Frame(0).tap = true; }
void ScriptedInputSource::RunAtPoll(std::function<void()> action) { Scheduled(0).actions.push_back(std::move(action)); }

void ScriptedInputSource::Tap(TouchPad& pad) {
    const Vector2 centre = CentreOf(pad);
    // Both events go into the same frame, where their order is kept, so the whole tap happens in
    // one poll.
    PointerDown(centre);
    PointerUp(centre);
}

void ScriptedInputSource::SetSlider(Slider& slider, float value) {
    // The press lands where the slider already stands, leaving the change to the move. The value
    // is read now, not at the poll, so two calls made before one poll both press at the same
    // starting point.
    PointerDown(slider.ScreenPointForValue(slider.value()));
    const Vector2 target = slider.ScreenPointForValue(value);
    PointerMove(target);
    PointerUp(target);
}

void ScriptedInputSource::Click(Button& button) {
    const Vector2 centre = CentreOf(button);
    PointerDown(centre);
    PointerUp(centre);
}

void ScriptedInputSource::Pointer(PointerInput::Phase phase, const Vector2& position, int pointerId) {
    Frame(0).pointers.push_back({phase, pointerId, position});
}

void ScriptedInputSource::PointerDown(const Vector2& position, int pointerId) { Pointer(PointerInput::Phase::Down, position, pointerId); }
void ScriptedInputSource::PointerMove(const Vector2& position, int pointerId) { Pointer(PointerInput::Phase::Move, position, pointerId); }
void ScriptedInputSource::PointerUp(const Vector2& position, int pointerId) { Pointer(PointerInput::Phase::Up, position, pointerId); }
// The position is a filler: InputSystem forwards only the pointer id of a cancel.
void ScriptedInputSource::PointerCancel(int pointerId) { Pointer(PointerInput::Phase::Cancel, Vector2(0.f), pointerId); }

}  // namespace deadeye
