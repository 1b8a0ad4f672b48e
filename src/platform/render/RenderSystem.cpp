// Gather, then draw.
#include "platform/render/RenderSystem.h"

#include "platform/app/Screen.h"
#include "platform/render/FrameBuilder.h"

namespace deadeye {

// Takes ownership of the device and, on each Render, builds a frame at the screen's size only if
// the device draws frames.
RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {}

void RenderSystem::Render() {
    if (device_->drawsFrames()) device_->Draw(FrameBuilder::Build(Screen::width, Screen::height));
}

}  // namespace deadeye
