// The window's mouse, touch screen and keyboard as the touch-controls kit's input source.
//
// Every press, move and release goes to the interface first. A press that lands on no
// interface element is a drag over the view: its movement becomes the swipe axes
// "Mouse X" and "Mouse Y" (pixels moved this frame). The mouse wheel steps the zoom
// slider; Space holds "Fire1".
#pragma once

#include <map>
#include <vector>

#include "platform/backends/SdlWindow.h"
#include "platform/input/InputSource.h"

namespace deadeye {

class Slider;

class WindowedFrontInput : public InputSource {
public:
    // The name of the object whose slider the wheel steps when the pointer is over no slider.
    static constexpr const char* kZoomSliderName = "ZoomSlider";
    // Share of a slider's range one wheel notch moves it.
    static constexpr float kWheelStep = 0.1f;

    // Queues the window's events for the next poll.
    void Feed(const std::vector<WindowEvent>& events);
    void Poll(InputFrame& frame) override;

    // The slider the wheel steps at a screen point: the one under it, else the zoom slider.
    static Slider* WheelTarget(const Vector2& position);

private:
    void StepSlider(const Vector2& position, float steps);

    std::vector<WindowEvent> pending_;
    std::map<int, Vector2> viewDrags_;  // pointers dragging over the view, at their last position
};

}  // namespace deadeye
