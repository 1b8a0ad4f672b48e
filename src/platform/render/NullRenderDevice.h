// A render device without a screen, for tests and the headless mode: frames are gathered
// as in the window and then dropped; full-screen effects are not run.
#pragma once

#include "platform/render/RenderDevice.h"

namespace deadeye {

class NullRenderDevice : public RenderDevice {
public:
    void Draw(const RenderFrame&) override { ++framesDrawn_; }
    long framesDrawn() const { return framesDrawn_; }

private:
    long framesDrawn_ = 0;
};

}  // namespace deadeye
