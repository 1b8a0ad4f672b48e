// The render device of the headless mode and of tests that need none: nothing is
// gathered, drawn or shown, and full-screen effects are not run.
#pragma once

#include "platform/render/RenderDevice.h"

namespace deadeye {

class NullRenderDevice : public RenderDevice {
public:
    bool drawsFrames() const override { return false; }
    void Draw(const RenderFrame&) override {}
};

}  // namespace deadeye
