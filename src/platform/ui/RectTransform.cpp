// Anchor layout and its bridge to the transform hierarchy.
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Canvas.h"

namespace deadeye {

// Turns anchors, offset, size and pivot into the transform's local position and a screen
// rectangle. Sizes are found by recursing up through parent rectangles until a root canvas
// supplies its own size, while positions are written from the top of the chain down. Each layout
// remembers the position and offset it wrote, so the next one can tell a moved transform from an
// edited anchoredPosition.
RectTransform::RectTransform() { ++edits; }
RectTransform::~RectTransform() { ++edits; }

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta_;
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        size = canvas->canvasSize();
    } else if (const RectTransform* parent = parentRect()) {
        // With anchors at 0 and 1, a parent 300 wide and a sizeDelta of -20 give 280.
        size += parent->rect().size() * (anchorMax_ - anchorMin_);
    }
    return {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (parent == nullptr) return {0.f, 0.f};
    const Rect area = parent->rect();
    // The point between the anchors at the pivot's fraction: anchors 0.2 and 0.6 with pivot 0.5
    // give 0.4.
    const Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return area.min() + area.size() * anchor;
}

void RectTransform::ApplyLayout() {
    if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        canvas->ApplyRootTransform();
        return;
    }
    Transform* t = transform();
    const Vector3 local = t->localPosition();
    const Vector2 current{local.x, local.y};
    // Someone moved the transform since the last layout and left anchoredPosition alone.
    if (synced_ && current != writtenPosition_ && anchoredPosition_ == writtenAnchored_)
        set_anchoredPosition(current - AnchorReference());
    // If both the transform and anchoredPosition changed, anchoredPosition wins; it also wins on
    // the first layout, when synced_ is false.
    const Vector2 wanted = AnchorReference() + anchoredPosition_;
    if (wanted != current) t->set_localPosition({wanted.x, wanted.y, local.z});
    synced_ = true;
    writtenPosition_ = wanted;
    writtenAnchored_ = anchoredPosition_;
}

void RectTransform::ApplyLayoutFromRoot() {
    std::vector<RectTransform*> chain;
    for (RectTransform* r = this; r != nullptr; r = r->parentRect()) chain.push_back(r);
    // The chain was gathered child first, so it is walked backwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyLayout();
}

Rect RectTransform::ScreenRect() {
    ApplyLayoutFromRoot();
    const Vector3 origin = transform()->position();
    const Vector3 scale = transform()->lossyScale();
    const Rect local = rect();
    const float x0 = origin.x + local.x * scale.x, x1 = origin.x + local.xMax() * scale.x;
    const float y0 = origin.y + local.y * scale.y, y1 = origin.y + local.yMax() * scale.y;
    // A negative scale swaps the edges; min and abs keep the size non-negative, as Rect::Contains
    // needs.
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

void RectTransform::Reflect(Reflector<RectTransform>& r) {
    r.field("anchorMin", &RectTransform::anchorMin_).field("anchorMax", &RectTransform::anchorMax_);
    r.field("anchoredPosition", &RectTransform::anchoredPosition_).field("sizeDelta", &RectTransform::sizeDelta_);
    r.field("pivot", &RectTransform::pivot_);
}

DEADEYE_REGISTER(RectTransform)

}  // namespace deadeye
