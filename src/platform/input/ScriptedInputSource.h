// Input played from a script, for tests and the bot. Every call schedules input for the
// next frame the input system polls (a swipe spreads over several frames). Within a frame,
// pointer events come first in the order they were made, then axes, buttons and the tap.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/InputSource.h"

namespace deadeye {

class Button;
class Slider;
class TouchPad;

class ScriptedInputSource : public InputSource {
public:
    void Poll(InputFrame& frame) override;
    bool Silent() const override { return idle(); }

    // Moves the kit's axes "Mouse X" and "Mouse Y" by dx and dy in all, evenly over frames.
    void Swipe(float dx, float dy, int frames = 1);
    void PressFire() { PressButton("Fire1"); }
    void ReleaseFire() { ReleaseButton("Fire1"); }
    void PressButton(const std::string& name);
    void ReleaseButton(const std::string& name);
    // Raises the kit's tap flag as a touch pad would.
    void Tap();
    // A finger down and up on the pad's centre, without moving.
    void Tap(TouchPad& pad);
    // A finger pressing the slider where its value is, dragging to where value lies, and
    // lifting: the slider ends within float rounding of value, clamped and rounded as usual.
    void SetSlider(Slider& slider, float value);
    // A finger down and up on the centre of the button's rectangle.
    void Click(Button& button);

    void PointerDown(const Vector2& position, int pointerId = 0);
    void PointerMove(const Vector2& position, int pointerId = 0);
    void PointerUp(const Vector2& position, int pointerId = 0);
    // The pointer's release is lost, as when the window loses focus.
    void PointerCancel(int pointerId = 0);

    // Runs the action while the next frame is polled, before that frame's pointer events
    // reach the interface: input that acts on a widget directly, as a mouse wheel does.
    void RunAtPoll(std::function<void()> action);

    // Nothing left to play.
    bool idle() const { return frames_.empty(); }

private:
    struct ScheduledFrame {
        InputFrame input;
        std::vector<std::function<void()>> actions;
    };
    ScheduledFrame& Scheduled(std::size_t ahead);
    InputFrame& Frame(std::size_t ahead) { return Scheduled(ahead).input; }
    void Pointer(PointerInput::Phase phase, const Vector2& position, int pointerId);
    std::deque<ScheduledFrame> frames_;
};

}  // namespace deadeye
