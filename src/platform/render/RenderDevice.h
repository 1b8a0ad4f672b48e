// What draws a gathered frame: the window's graphics device, or nothing at all.
#pragma once

namespace deadeye {

struct RenderFrame;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // Whether frames are gathered for this device at all; one without a screen says no, so
    // the headless mode spends nothing on drawing.
    virtual bool drawsFrames() const { return true; }
    // Draws the frame, calling each camera's full-screen effects after that camera.
    virtual void Draw(const RenderFrame& frame) = 0;
};

}  // namespace deadeye
