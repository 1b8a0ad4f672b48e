// Touch pad movement, smoothing and taps.
#include "platform/input/TouchPad.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
// Turns the drags of one tracked finger into named axis movement, and a nearly still release into
// the shared tap flag. Drags add up in frameHorizontal_ until Update folds the sum into smoothed_,
// and a release folds the remainder before judging the tap. A pointerId_ of -1 means no finger is
// tracked.
constexpr float kStill = 0.01f;  // pixels per frame
}

bool TouchPad::tapped() { return InputSystem::For(World::Current()).tap(); }
void TouchPad::ClearTap() { InputSystem::For(World::Current()).ClearTap(); }

void TouchPad::FoldFrame() {
    // With smoothing 0.5, a 10 pixel frame after rest gives 5, and a still frame after that gives
    // 2.5.
    smoothed_ += (frameHorizontal_ - smoothed_) * Mathf::Clamp01(smoothing);
    // Snaps to exactly zero because OnPointerUp compares with 0; halving alone would leave a tiny
    // remainder for many frames.
    if (std::abs(smoothed_) < kStill) smoothed_ = 0.f;
    frameHorizontal_ = 0.f;
}

void TouchPad::OnPointerDown(PointerEventData& event) {
    if (isTouched()) return;  // one finger at a time
    pointerId_ = event.pointerId;
    frameHorizontal_ = smoothed_ = 0.f;
}

void TouchPad::OnInitializePotentialDrag(PointerEventData& event) { event.useDragThreshold = false; }

void TouchPad::OnDrag(PointerEventData& event) {
    if (event.pointerId != pointerId_) return;
    InputSystem& input = InputSystem::For(gameObject()->world());
    if (axesToUse != TouchPadAxes::OnlyVertical) {
        input.AddAxis(horizontalAxisName, event.delta.x * Xsensitivity);
        frameHorizontal_ += event.delta.x;
    }
    if (axesToUse != TouchPadAxes::OnlyHorizontal) input.AddAxis(verticalAxisName, event.delta.y * Ysensitivity);
}

void TouchPad::OnPointerUp(PointerEventData& event) {
    if (event.pointerId != pointerId_) return;
    // Movement since the last Update must count before the test below, or a quick swipe could pass
    // as a tap.
    FoldFrame();
    // A touch the window lost is no tap.
    if (smoothed_ == 0.f && !event.canceled) InputSystem::For(gameObject()->world()).RaiseTap();
    pointerId_ = -1;
}

void TouchPad::Update() {
    if (isTouched()) FoldFrame();
}

void TouchPad::OnDisable() {
    pointerId_ = -1;
    frameHorizontal_ = smoothed_ = 0.f;
}

void TouchPad::Reflect(Reflector<TouchPad>& r) {
    r.base<Behaviour>();
    r.field("axesToUse", &TouchPad::axesToUse).field("horizontalAxisName", &TouchPad::horizontalAxisName);
    r.field("verticalAxisName", &TouchPad::verticalAxisName).field("Xsensitivity", &TouchPad::Xsensitivity);
    r.field("Ysensitivity", &TouchPad::Ysensitivity).field("smoothing", &TouchPad::smoothing);
}

DEADEYE_REGISTER(TouchPad)

}  // namespace deadeye
