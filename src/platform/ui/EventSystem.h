// Turns pointer input into interface events. A press goes to the top-most graphic under
// the pointer (higher canvas sorting order first, then later in the hierarchy, so later
// siblings lie on top), and from there to the nearest object up the hierarchy with a
// handler for it. A click fires when the pointer goes up over the widget that took the
// press; a drag that another object takes over cancels the press. A press whose release
// is lost (the window lost the pointer, or the same pointer goes down again) is
// cancelled: it ends without a click.
#pragma once

#include <map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Math.h"
#include "platform/ui/PointerEventData.h"

namespace deadeye {

class World;
class GameObject;
class Graphic;
class Canvas;

class EventSystem : public EngineSystem {
public:
    // The world's event system, added on first use.
    static EventSystem& For(World& world);

    // Pixels a pointer moves before a drag begins, unless the drag handler wants it at once.
    float dragThreshold = 10.f;

    void PointerDown(int pointerId, const Vector2& position);
    void PointerMove(int pointerId, const Vector2& position);
    void PointerUp(int pointerId, const Vector2& position);
    // Ends the pointer's press where it last was: the pressed widget hears the pointer go
    // up and a drag ends, both marked as cancelled, and nothing clicks.
    void PointerCancel(int pointerId);

    // Graphics that catch pointers at a screen point, top-most first.
    std::vector<Graphic*> RaycastAll(const Vector2& position) const;
    // Whether the pointer is down over an interface element now.
    bool IsPointerOverGameObject(int pointerId) const;

    // Interface transforms follow their layout before behaviours read them.
    void EarlyUpdate() override;
    // Pointer events come only from the input system; an idle frame lays out as a frame does.
    bool Quiescent() const override { return true; }
    void PassIdleEarlyUpdate() override { EarlyUpdate(); }

private:
    GameObject* TopmostAt(const Vector2& position) const;
    // Forgets the pointer, then tells its press and drag that it went up at position.
    void EndPress(int pointerId, Vector2 position, bool canceled);
    std::map<int, PointerEventData> pointers_;
    std::vector<Canvas*> canvases_;  // the active canvases, listed again each frame
};

}  // namespace deadeye
