// Writes what a player did in the window as an input script that replays the session:
// every frame's pointer events and view swipes, wheel notches and screen size, each frame
// closed by a `frame SECONDS` line with its length, so that a run on a manual clock steps
// the same frames. Each frame is flushed as it ends, so a session that ends badly is kept.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/input/InputFrame.h"

namespace deadeye {

class SessionRecorder {
public:
    explicit SessionRecorder(std::ostream& out);

    // A comment line, such as how the session was started.
    void Note(const std::string& text);
    // A `screen` line when the size differs from the last one written.
    void ScreenSize(int width, int height);
    void Wheel(const Vector2& position, float steps);
    // The pointer events and swipe axes the window made of this frame's events.
    void Input(const InputFrame& frame);
    // The frame ended with the world's clock at this many seconds since it started.
    void EndFrame(double clockSeconds);
    // False once a write has failed.
    bool good() const { return static_cast<bool>(out_); }

private:
    std::ostream& out_;
    double lastClock_ = 0;
    std::optional<std::pair<int, int>> screen_;
};

}  // namespace deadeye
