// Screen size request of the sandbox.
#include "app/sandbox/ScreenSizeRequest.h"

#include "platform/app/Screen.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Counts its own updates and asks for the screen size on the one that matches.
void ScreenSizeRequest::Update() {
    // The count is compared before it rises: frame 0 acts on the first update, 1 on the second.
    if (framesSeen_++ == frame) Screen::SetResolution(width, height, fullScreen);
}

void ScreenSizeRequest::Reflect(Reflector<ScreenSizeRequest>& r) {
    r.base<Behaviour>();
    r.field("width", &ScreenSizeRequest::width).field("height", &ScreenSizeRequest::height);
    r.field("fullScreen", &ScreenSizeRequest::fullScreen).field("frame", &ScreenSizeRequest::frame);
}

DEADEYE_REGISTER(ScreenSizeRequest)

}  // namespace deadeye
