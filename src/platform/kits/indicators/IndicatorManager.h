// Off-screen indicators: each marks a target transform; every frame the manager works out whether
// the target is on screen and, when it is not, where on the screen edge its arrow sits and which
// way it points. The front end or a HUD draws the resulting views.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/indicators/IndicatorStyle.h"
#include "platform/kits/indicators/IndicatorView.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T> class Reflector;
class Camera;

class IndicatorManager : public Behaviour {
public:
    // World point to screen pixels with z the depth in front of the viewer (negative behind it).
    using Projection = std::function<Vector3(const Vector3& world)>;

    std::vector<IndicatorStyle> styles;
    // The view the indicators are worked out for; empty uses the main camera.
    Ref<Camera> camera;

    // Replaces the camera: `viewer` (may be null) is where distances are measured from, else the depth.
    void SetProjection(Projection projection, Vector2 screenSize, Transform* viewer = nullptr);

    // Marks `target` with an indicator of `style` (an index into styles; an unknown index uses the
    // first style) pointing at the target's position plus `offset`. Returns the indicator's id.
    int AddIndicator(Transform* target, int style = 0, Vector3 offset = Vector3(0.f));
    bool RemoveIndicator(int id);
    // Removes every indicator of the target; returns how many there were.
    int RemoveIndicators(const Transform* target);
    void RemoveAll();
    bool HasIndicator(const Transform* target) const;
    // The style an indicator draws with; the built-in style when there are none.
    const IndicatorStyle& StyleOf(int style) const;

    // Views as of the last refresh, one per live indicator in adding order. Indicators of
    // destroyed targets are dropped.
    const std::vector<IndicatorView>& views() const { return views_; }
    void Refresh();
    void LateUpdate() override { Refresh(); }

    // The on-screen test and edge placement of one projected point on a screen of `size` pixels.
    static IndicatorView Place(const Vector3& screenPoint, Vector2 size, float edgeMargin);

    static void Reflect(Reflector<IndicatorManager>& r);

private:
    struct Entry {
        int id;
        Ref<Transform> target;
        int style;
        Vector3 offset;
    };

    std::vector<Entry> entries_;
    std::vector<IndicatorView> views_;
    int lastId_ = 0;
    Projection projection_;
    Vector2 projectionScreen_{0.f};
    Ref<Transform> projectionViewer_;
};

}  // namespace deadeye
