// Canvas scale, placement over the screen and layout of the tree below it.
#include "platform/ui/Canvas.h"

#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace deadeye {

namespace {
// Hidden elements are laid out when they show again; a hit test lays out its own chain.
void LayOut(Transform* t) {
    if (!t->gameObject()->activeInHierarchy()) return;
    // An element is laid out before its children, which lay out against it. An object without a
    // RectTransform is passed over, but its children are still visited.
    if (auto* rect = t->gameObject()->GetComponent<RectTransform>()) rect->ApplyLayout();
    for (Transform* child : t->children()) LayOut(child);
}
std::vector<Canvas*>& Enabled() {
    // One list serves all worlds, which is why Active has to compare each canvas's world with the
    // current one.
    static std::vector<Canvas*> canvases;
    return canvases;
}
// Hands visit each transform from t down, with whether it is active, skipping what lies below
// hidden ones as layout does; stops at the first visit that answers false.
template <typename Visit>
bool VisitSeen(const Transform* t, const Visit& visit) {
    const bool active = t->gameObject()->activeInHierarchy();
    if (!visit(t, active)) return false;
    if (active)
        for (const Transform* child : t->children())
            if (!VisitSeen(child, visit)) return false;
    return true;
}
}  // namespace

void Canvas::Active(std::vector<Canvas*>& found) {
    found.clear();
    if (!World::HasCurrent()) return;
    const World* world = &World::Current();
    for (Canvas* canvas : Enabled())
        if (&canvas->gameObject()->world() == world) found.push_back(canvas);
}

// The list holds plain pointers, so each OnEnable needs its OnDisable before the canvas goes away.
void Canvas::OnEnable() { Enabled().push_back(this); }
void Canvas::OnDisable() { std::erase(Enabled(), this); }

bool Canvas::HidesContent(const GameObject& object) {
    const auto* canvas = object.GetComponent<Canvas>();
    return canvas != nullptr && !canvas->enabled();
}

// A scaler that is switched off counts as absent and leaves the scale at 1.
float Canvas::scaleFactor() const {
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ScaleFor(Screen::width, Screen::height);
    return 1.f;
}

// A 1920 by 1080 screen at scale 2 gives 960 by 540 units.
Vector2 Canvas::canvasSize() const {
    const float scale = scaleFactor();
    return {static_cast<float>(Screen::width) / scale, static_cast<float>(Screen::height) / scale};
}

// A canvas above counts even when it is switched off, so disabling the outer one does not turn
// this one into a root.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t != nullptr; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// The walk does not stop at the first canvas found: each one higher up replaces it, so the
// outermost wins.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t != nullptr; t = t->parent())
        if (auto* canvas = t->gameObject()->GetComponent<Canvas>()) root = canvas;
    return root;
}

RectTransform* Canvas::rectTransform() {
    if (auto* rect = GetComponent<RectTransform>()) return rect;
    return gameObject()->AddComponent<RectTransform>();
}

void Canvas::ApplyRootTransform() {
    RectTransform* rect = rectTransform();
    rect->set_anchorMin({0.5f, 0.5f});
    rect->set_anchorMax({0.5f, 0.5f});
    rect->set_pivot({0.5f, 0.5f});
    const float scale = scaleFactor();
    const Vector3 centre{static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f, 0.f};
    Transform* t = transform();
    // Position and scale are written only when they differ, so a canvas already in place does not
    // have its transform touched; UpdateLayout watches pose versions.
    if (t->position() != centre) t->set_position(centre);
    if (t->localScale() != Vector3(scale, scale, 1.f)) t->set_localScale({scale, scale, 1.f});
}

void Canvas::Awake() { rectTransform(); }

Canvas::Inputs Canvas::CurrentInputs() const {
    // The edit count belongs to the RectTransform class rather than to one element, so an edit
    // under another canvas also makes these inputs differ.
    return {RectTransform::editCount(), Screen::width, Screen::height, scaleFactor()};
}

// Parents are recorded before their children. A hidden transform gets an entry of its own, but
// nothing below it does.
void Canvas::See(std::vector<Seen>& seen) const {
    seen.clear();
    VisitSeen(transform(), [&seen](const Transform* t, bool active) {
        seen.push_back({t, t->poseVersion(), active});
        return true;
    });
}

// Compares in the order See recorded, so swapped siblings count as a change. The bound on `next`
// catches a tree that grew, and the final size test one that shrank: with five entries recorded
// and four matching visits, `next` ends at 4 and the answer is false.
bool Canvas::SeesLaidOut() const {
    std::size_t next = 0;
    return VisitSeen(transform(),
                     [&](const Transform* t, bool active) {
                         return next < laidOut_.size() && laidOut_[next++] == Seen{t, t->poseVersion(), active};
                     }) &&
           next == laidOut_.size();
}

void Canvas::UpdateLayout() {
    rectTransform();
    // The few inputs are compared first, as that is cheaper than walking the tree. Their initial
    // values, such as a screen width of -1, match no real screen, so the first call lays out.
    if (CurrentInputs() == laidOutInputs_ && SeesLaidOut()) return;
    LayOut(transform());
    // What the layout itself moved and set is what the next look must find unchanged.
    laidOutInputs_ = CurrentInputs();
    See(laidOut_);
}

void Canvas::Reflect(Reflector<Canvas>& r) {
    r.base<Behaviour>();
    r.field("sortingOrder", &Canvas::sortingOrder);
}

DEADEYE_REGISTER(Canvas)

}  // namespace deadeye
