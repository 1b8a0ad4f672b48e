// Indicator bookkeeping and the on-screen / screen-edge geometry.
#include "platform/kits/indicators/IndicatorManager.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Keeps a list of marked targets and rebuilds their screen views on every refresh. Each target's
// position plus offset is projected, Place puts the result on the target or at the screen edge,
// and the style decides whether it shows. A projection set here replaces the camera together with
// its screen size and viewer, and an empty one brings the camera back. Adding or removing a single
// indicator touches only the entries, so the views follow at the next refresh.
void IndicatorManager::SetProjection(Projection projection, Vector2 screenSize, Transform* viewer) {
    projection_ = std::move(projection);
    projectionScreen_ = screenSize;
    projectionViewer_ = viewer;
}

int IndicatorManager::AddIndicator(Transform* target, int style, Vector3 offset) {
    if (target == nullptr) {
        Log::Line("IndicatorManager: no target for an indicator");
        return 0;
    }
    // While there are no styles any index from 0 up is kept, since StyleOf then answers with the
    // built-in style.
    if (style < 0 || (!styles.empty() && style >= static_cast<int>(styles.size()))) {
        Log::Line("IndicatorManager: no style ", style, " for ", target->gameObject()->name(), "; using style 0");
        style = 0;
    }
    // Ids count up from 1, so the 0 returned for a null target matches no entry.
    entries_.push_back({++lastId_, target, style, offset});
    return lastId_;
}

bool IndicatorManager::RemoveIndicator(int id) {
    return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
}

int IndicatorManager::RemoveIndicators(const Transform* target) {
    return static_cast<int>(std::erase_if(entries_, [target](const Entry& e) { return e.target.raw() == target; }));
}

void IndicatorManager::RemoveAll() {
    entries_.clear();
    // Cleared here as well, so no view of a removed indicator lingers until the next refresh.
    views_.clear();
}

bool IndicatorManager::HasIndicator(const Transform* target) const {
    return std::any_of(entries_.begin(), entries_.end(), [target](const Entry& e) { return e.target && e.target.get() == target; });
}

const IndicatorStyle& IndicatorManager::StyleOf(int style) const {
    static const IndicatorStyle builtIn;
    if (styles.empty()) return builtIn;
    // The list is public and may shrink after an index was accepted, so the index is clamped: 5
    // with two styles gives the second.
    return styles[static_cast<std::size_t>(std::clamp(style, 0, static_cast<int>(styles.size()) - 1))];
}

IndicatorView IndicatorManager::Place(const Vector3& screenPoint, Vector2 size, float edgeMargin) {
    IndicatorView view;
    const Vector2 centre = size * 0.5f;
    const bool finite = std::isfinite(screenPoint.x) && std::isfinite(screenPoint.y) && std::isfinite(screenPoint.z);
    view.onScreen = finite && screenPoint.z > 0.f && screenPoint.x >= 0.f && screenPoint.x <= size.x &&
                    screenPoint.y >= 0.f && screenPoint.y <= size.y;
    if (view.onScreen) {
        view.position = Vector2(screenPoint.x, screenPoint.y);
        const Vector2 fromCentre = view.position - centre;
        view.angle = std::atan2(fromCentre.y, fromCentre.x) * Mathf::Rad2Deg;
        return view;
    }
    // A perspective view mirrors points behind the viewer through the centre; undo that so the
    // arrow points to the side the target is really on.
    Vector2 direction = finite ? Vector2(screenPoint.x, screenPoint.y) - centre : Vector2(0.f);
    if (finite && screenPoint.z < 0.f) direction = -direction;
    // Straight behind (or no usable projection): point down, the way to turn is unknown.
    if (glm::length(direction) < 1e-4f) direction = Vector2(0.f, -1.f);

    // A margin wider than half the screen would turn the half size negative and flip the arrow to
    // the opposite side; at zero it sits at the centre.
    const Vector2 half = glm::max(centre - Vector2(edgeMargin), Vector2(0.f));
    const float scaleX = std::abs(direction.x) > 0.f ? half.x / std::abs(direction.x) : INFINITY;
    const float scaleY = std::abs(direction.y) > 0.f ? half.y / std::abs(direction.y) : INFINITY;
    // The smaller scale is the edge met first. On 800 by 600 with margin 40, a point at (1200,
    // 700) has direction (800, 400) and scales 0.45 and 0.65, so the arrow lands at (760, 480).
    view.position = centre + direction * std::min(scaleX, scaleY);
    view.angle = std::atan2(direction.y, direction.x) * Mathf::Rad2Deg;
    return view;
}

void IndicatorManager::Refresh() {
    // The loop below dereferences every target, so entries whose target is gone must leave first.
    std::erase_if(entries_, [](const Entry& e) { return !e.target; });
    // Emptied before the camera check, so having no camera leaves no views instead of stale ones.
    views_.clear();

    Projection project = projection_;
    Vector2 screen = projectionScreen_;
    Transform* viewer = projectionViewer_.get();
    if (!project) {
        Camera* view = camera ? camera.get() : Camera::main();
        if (view == nullptr) return;  // nothing to work out positions for
        project = [view](const Vector3& world) { return view->WorldToScreenPoint(world); };
        screen = Vector2(static_cast<float>(view->pixelWidth()), static_cast<float>(view->pixelHeight()));
        viewer = view->transform();
    }

    for (const Entry& entry : entries_) {
        const Vector3 point = entry.target->position() + entry.offset;
        const Vector3 projected = project(point);
        const IndicatorStyle& style = StyleOf(entry.style);
        IndicatorView view = Place(projected, screen, style.edgeMargin);
        view.id = entry.id;
        view.style = entry.style;
        view.target = entry.target;
        view.visible = view.onScreen ? style.showOnScreen : style.showOffScreen;
        view.distance = viewer ? glm::length(point - viewer->position()) : std::abs(projected.z);
        views_.push_back(view);
    }
}

void IndicatorManager::Reflect(Reflector<IndicatorManager>& r) {
    r.base<Behaviour>();
    r.field("styles", &IndicatorManager::styles);
    r.field("camera", &IndicatorManager::camera);
}

DEADEYE_REGISTER(IndicatorManager)

}  // namespace deadeye
