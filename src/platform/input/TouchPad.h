// An on-screen area that turns a finger's movement into the kit's axes ("Mouse X",
// "Mouse Y" by default: pixels moved this frame × sensitivity) and raises the kit's shared
// tap flag when a touch ends while its smoothed horizontal movement is zero. The object
// needs a graphic (an image, possibly transparent) to catch the touches.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerUpHandler.h"

namespace deadeye {

template <class T> class Reflector;

enum class TouchPadAxes : int { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

class TouchPad : public Behaviour, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    TouchPadAxes axesToUse = TouchPadAxes::Both;
    std::string horizontalAxisName = "Mouse X";
    std::string verticalAxisName = "Mouse Y";
    float Xsensitivity = 1.f;
    float Ysensitivity = 1.f;
    // Share of each frame's horizontal movement taken into the smoothed movement, 0..1.
    float smoothing = 0.5f;

    // The shared tap flag of the kit; it stays raised until someone clears it.
    static bool tapped();
    static void ClearTap();

    // Horizontal pixels per frame, smoothed; below a hundredth of a pixel it counts as still.
    float smoothedHorizontal() const { return smoothed_; }
    bool isTouched() const { return pointerId_ >= 0; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void Update() override;
    // Only a finger on the pad gives its frames work.
    bool AtRest() const override { return !isTouched(); }
    void OnDisable() override;

    static void Reflect(Reflector<TouchPad>& r);

private:
    void FoldFrame();

    int pointerId_ = -1;
    float frameHorizontal_ = 0.f;  // movement gathered since the last fold
    float smoothed_ = 0.f;
};

}  // namespace deadeye
