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
    RectTransform();
    ~RectTransform() override;

    // Fractions of the parent's rectangle; equal corners pin the element to one point,
    // different ones stretch it with the parent.
    const Vector2& anchorMin() const { return anchorMin_; }
    void set_anchorMin(const Vector2& anchor) { Set(anchorMin_, anchor); }
    const Vector2& anchorMax() const { return anchorMax_; }
    void set_anchorMax(const Vector2& anchor) { Set(anchorMax_, anchor); }
    // Offset of the pivot from the anchor point, in canvas units.
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void set_anchoredPosition(const Vector2& position) { Set(anchoredPosition_, position); }
    // Size beyond the anchors' span; the plain size when the anchors meet.
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(const Vector2& size) { Set(sizeDelta_, size); }
    const Vector2& pivot() const { return pivot_; }
    void set_pivot(const Vector2& pivot) { Set(pivot_, pivot); }

    // Rises whenever an element's layout fields change or an element comes or goes, so a
    // canvas can tell that it must lay out again.
    static unsigned long editCount() { return edits; }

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
    static inline unsigned long edits = 0;
    static void Set(Vector2& field, const Vector2& value) {
        if (field == value) return;
        field = value;
        ++edits;
    }
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.f, 0.f};
    Vector2 sizeDelta_{100.f, 100.f};
    Vector2 pivot_{0.5f, 0.5f};
    bool synced_ = false;
    Vector2 writtenPosition_{0.f};
    Vector2 writtenAnchored_{0.f};
};

}  // namespace deadeye
