// Input script lines for a played session.
#include "app/SessionRecorder.h"

#include <iomanip>

#include "platform/log/PrintableText.h"

namespace deadeye {

namespace {

// Digits that read back to the same float and the same double.
constexpr int kFloatDigits = 9;
// 17 significant digits bring any double back unchanged from its decimal text, as 9 do for a
// float; EndFrame uses them for frame lengths only.
constexpr int kDoubleDigits = 17;

const char* PhaseWord(PointerInput::Phase phase) {
    switch (phase) {
    case PointerInput::Phase::Down: return "down";
    case PointerInput::Phase::Move: return "move";
    case PointerInput::Phase::Up: return "up";
    case PointerInput::Phase::Cancel: return "cancel";
    }
    // Reached only by a value outside the four phases, since every case above returns.
    return "cancel";
}

}  // namespace

// The precision stays set on the caller's stream, which is held by reference and must outlive the
// recorder.
SessionRecorder::SessionRecorder(std::ostream& out) : out_(out) { out_ << std::setprecision(kFloatDigits); }

void SessionRecorder::Note(const std::string& text) { out_ << "# " << PrintableText::Of(text) << "\n"; }

void SessionRecorder::ScreenSize(int width, int height) {
    // The empty optional equals no pair, so the first call writes a line even if the size never
    // changes afterwards.
    if (screen_ == std::pair(width, height)) return;
    screen_ = std::pair(width, height);
    out_ << "screen " << width << " " << height << "\n";
}

void SessionRecorder::Wheel(const Vector2& position, float steps) {
    out_ << "wheel " << position.x << " " << position.y << " " << steps << "\n";
}

void SessionRecorder::Input(const InputFrame& frame) {
    for (const PointerInput& pointer : frame.pointers) {
        out_ << "pointer " << PhaseWord(pointer.phase) << " " << pointer.pointerId;
        // A cancel line ends at the pointer id: "pointer cancel 3", against "pointer down 3 120
        // 45".
        if (pointer.phase != PointerInput::Phase::Cancel) out_ << " " << pointer.position.x << " " << pointer.position.y;
        out_ << "\n";
    }
    // Summed in the order the input system adds them, so the replayed swipe moves the same.
    float dx = 0.f, dy = 0.f;
    // Kept apart from the sums, because movements of 5 and -5 add up to 0 and still give a "swipe
    // 0 0" line.
    bool swiped = false;
    for (const AxisInput& axis : frame.axes) {
        if (axis.name == "Mouse X") dx += axis.delta;
        else if (axis.name == "Mouse Y") dy += axis.delta;
        else continue;
        swiped = true;
    }
    if (swiped) out_ << "swipe " << dx << " " << dy << "\n";
}

void SessionRecorder::EndFrame(double clockSeconds) {
    // Writes the difference from the previous clock reading: 0.5 after 0.25 gives "frame 0.25".
    // The float precision is put back for the lines that follow.
    out_ << "frame " << std::setprecision(kDoubleDigits) << clockSeconds - lastClock_ << std::setprecision(kFloatDigits)
         << "\n";
    // Flushing also brings a failed write to light now, so good() can report it for this same
    // frame.
    out_.flush();
    lastClock_ = clockSeconds;
}

}  // namespace deadeye
