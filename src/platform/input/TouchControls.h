// The touch-controls kit as game code reads it: named axes that report movement during
// the current frame ("Mouse X", "Mouse Y"), and named buttons ("Fire1") that are held,
// went down this frame, or went up this frame. A press and release within one frame
// reports both edges.
#pragma once

#include <string>

namespace deadeye {

class TouchControls {
public:
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
};

}  // namespace deadeye
