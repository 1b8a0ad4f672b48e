// The layout of an interface element: where it sits in its parent's rectangle (anchors),
// its offset and size, and the point it turns and scales about (pivot).
//
// It sits beside the object's Transform. Layout writes the element's pivot into the
// transform's local position (canvas units, relative to the parent's pivot), so world
// positions of interface objects are screen pixels. A move made through the transform is
// taken back into anchoredPosition, so either way of placing an element works.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace deadeye {

template <class T> class Reflector;
class Canvas;

class RectTransform : public Component {
public:
    // Fractions of the parent's rectangle; equal corners pin the element to one point,
    // different ones stretch it with the parent.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // Offset of the pivot from the anchor point, in canvas units.
    Vector2 anchoredPosition{0.f, 0.f};
    // Size beyond the anchors' span; the plain size when the anchors meet.
    Vector2 sizeDelta{100.f, 100.f};
    Vector2 pivot{0.5f, 0.5f};

    // The element's rectangle in its own units, relative to its pivot.
    Rect rect() const;
    // Where the element is on screen in pixels (bottom-left origin), after layout.
    Rect ScreenRect();
    // Brings the transform's local position in line with the layout (or the layout in line
    // with a move made through the transform), for this element only.
    void ApplyLayout();
    // Lays out the chain from the canvas down to this element.
    void ApplyLayoutFromRoot();

    RectTransform* parentRect() const;

    static void Reflect(Reflector<RectTransform>& r);

private:
    Vector2 AnchorReference() const;

    bool synced_ = false;
    Vector2 writtenPosition_{0.f};
    Vector2 writtenAnchored_{0.f};
};

}  // namespace deadeye
