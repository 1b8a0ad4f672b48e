// A scroll view: dragging moves its content inside the viewport, never past the content's
// edges; along an axis where the content fits in the viewport it does not move. The normalised position runs from 0 (left, bottom) to 1 (right, top).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/RectTransform.h"

namespace deadeye {

template <class T> class Reflector;

class ScrollRect : public Behaviour, public DragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    Event<Vector2> onValueChanged;  // the new normalised position

    Vector2 normalizedPosition();
    void set_normalizedPosition(const Vector2& position);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void set_horizontalNormalizedPosition(float x);
    void set_verticalNormalizedPosition(float y);

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

    static void Reflect(Reflector<ScrollRect>& r);

private:
    RectTransform* viewRect();
    // Moves the content by screen pixels along the scrolling axes, kept inside its bounds.
    void MoveContent(Vector2 pixels);
    Vector2 contentStart_{0.f};
    Vector2 pointerStart_{0.f};
};

}  // namespace deadeye
