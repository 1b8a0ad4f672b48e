// What draws a gathered frame: the window's graphics device, or nothing at all.
#pragma once

namespace deadeye {

struct RenderFrame;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // Draws the frame, calling each camera's full-screen effects after that camera.
    virtual void Draw(const RenderFrame& frame) = 0;
};

}  // namespace deadeye
