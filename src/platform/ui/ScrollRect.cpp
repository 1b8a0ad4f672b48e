// Scroll view dragging, clamping and normalised positions.
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {

// How far along the hidden part of the content the view stands on one axis, 0..1.
float Fraction(float viewMin, float viewSize, float contentMin, float contentSize) {
    const float hidden = contentSize - viewSize;
    if (hidden <= 0.f) return 0.f;
    return std::clamp((viewMin - contentMin) / hidden, 0.f, 1.f);
}

// The content's shift on one axis that keeps it covering the view. Content that fits in
// the view has nothing to show by scrolling and stays where it is.
float ClampShift(float shift, float viewMin, float viewMax, float contentMin, float contentMax) {
    if (contentMax - contentMin <= viewMax - viewMin) return 0.f;
    return std::clamp(shift, viewMax - contentMax, viewMin - contentMin);
}

}  // namespace

RectTransform* ScrollRect::viewRect() {
    if (viewport) return viewport.get();
    if (auto* own = GetComponent<RectTransform>()) return own;
    return gameObject()->AddComponent<RectTransform>();
}

Vector2 ScrollRect::normalizedPosition() {
    if (!content) return {0.f, 0.f};
    const Rect view = viewRect()->ScreenRect();
    const Rect area = content->ScreenRect();
    return {Fraction(view.x, view.width, area.x, area.width), Fraction(view.y, view.height, area.y, area.height)};
}

void ScrollRect::set_normalizedPosition(const Vector2& position) {
    if (!content) return;
    const Rect view = viewRect()->ScreenRect();
    const Rect area = content->ScreenRect();
    const Vector2 target = Vector2(view.x, view.y) - Vector2(std::max(0.f, area.width - view.width),
                                                             std::max(0.f, area.height - view.height)) *
                                                         glm::clamp(position, Vector2(0.f), Vector2(1.f));
    MoveContent(target - Vector2(area.x, area.y));
}

void ScrollRect::set_horizontalNormalizedPosition(float x) { set_normalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::set_verticalNormalizedPosition(float y) { set_normalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::MoveContent(Vector2 pixels) {
    if (!content) return;
    const Rect view = viewRect()->ScreenRect();
    const Rect area = content->ScreenRect();
    pixels.x = horizontal ? ClampShift(pixels.x, view.x, view.xMax(), area.x, area.xMax()) : 0.f;
    pixels.y = vertical ? ClampShift(pixels.y, view.y, view.yMax(), area.y, area.yMax()) : 0.f;
    if (pixels == Vector2(0.f)) return;
    // Pixels to the content's own units: the scale its parent draws it at.
    const Transform* parent = content->transform()->parent();
    const Vector3 scale = parent ? parent->lossyScale() : Vector3(1.f);
    content->set_anchoredPosition(content->anchoredPosition() + Vector2(pixels.x / scale.x, pixels.y / scale.y));
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (!content) return;
    // From where the finger went down, so the content follows it exactly past the threshold.
    contentStart_ = content->anchoredPosition();
    pointerStart_ = event.pressPosition;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!content || !isActiveAndEnabled()) return;
    // Back to where the drag began, then by the whole movement, so clamping never drifts.
    const Transform* parent = content->transform()->parent();
    const Vector3 scale = parent ? parent->lossyScale() : Vector3(1.f);
    const Vector2 startPixels = (contentStart_ - content->anchoredPosition()) * Vector2(scale.x, scale.y);
    MoveContent(startPixels + (event.position - pointerStart_));
}

void ScrollRect::Reflect(Reflector<ScrollRect>& r) {
    r.base<Behaviour>();
    r.field("content", &ScrollRect::content).field("viewport", &ScrollRect::viewport);
    r.field("horizontal", &ScrollRect::horizontal).field("vertical", &ScrollRect::vertical);
}

DEADEYE_REGISTER(ScrollRect)

}  // namespace deadeye
