// The window's mouse, touch screen and keyboard as the touch-controls kit's input source.
//
// Every press, move and release goes to the interface first. A press that lands on no
// interface element is a drag over the view: its movement becomes the swipe axes
// "Mouse X" and "Mouse Y" (pixels moved this frame). The wheel and Space stand in for
// fingers, so whatever covers the interface blocks them as it blocks a finger: the wheel
// steps the slider under the pointer, or over the view (or the touch pad that aims it) the
// zoom slider; Space presses the on-screen fire button, which holds "Fire1".
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "platform/backends/SdlWindow.h"
#include "platform/input/InputSource.h"

namespace deadeye {

class SessionRecorder;
class Slider;
class TouchButton;

class WindowedFrontInput : public InputSource {
public:
    // The name of the object whose slider the wheel steps when the pointer is over the view.
    static constexpr const char* kZoomSliderName = "ZoomSlider";
    // Share of a slider's range one wheel notch moves it.
    static constexpr float kWheelStep = 0.1f;
    // The pointer Space presses the fire button with, beyond any finger's.
    static constexpr int kFireKeyPointer = std::numeric_limits<int>::max();

    // Queues the window's events for the next poll.
    void Feed(const std::vector<WindowEvent>& events);
    void Poll(InputFrame& frame) override;

    // The slider the wheel steps at a screen point: the one a press there reaches; over the
    // view or the touch pad, the zoom slider when nothing covers it; otherwise none.
    static Slider* WheelTarget(const Vector2& position);
    // The on-screen button holding "Fire1" that Space presses, when nothing covers it.
    static TouchButton* FireButton();
    // Steps the wheel's slider at the point, as that many notches of the wheel do.
    static void StepWheelSlider(const Vector2& position, float steps);

    // Tells the recorder every frame's input from now on; null stops recording.
    void RecordTo(SessionRecorder* recorder) { recorder_ = recorder; }

private:
    void PressFireKey(bool down, InputFrame& frame);

    std::vector<WindowEvent> pending_;
    std::map<int, Vector2> viewDrags_;    // pointers dragging over the view, at their last position
    std::optional<Vector2> fireKeyPress_;  // where Space holds the fire button down
    SessionRecorder* recorder_ = nullptr;
};

}  // namespace deadeye
