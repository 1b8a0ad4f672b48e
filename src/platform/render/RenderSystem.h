// The frame loop's drawing step: after LateUpdate it gathers what the cameras and the
// interface show and hands it to the front end's render device.
#pragma once

#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/render/RenderDevice.h"

namespace deadeye {

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderDevice> device);

    RenderDevice& device() { return *device_; }
    void Render() override;
    // A device that draws no frames leaves every frame to the rest of the world.
    bool Quiescent() const override { return !device_->drawsFrames(); }

private:
    std::unique_ptr<RenderDevice> device_;
};

}  // namespace deadeye
