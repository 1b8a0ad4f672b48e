// Hit testing and delivery of pointer events.
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerUpHandler.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace deadeye {

namespace {

// Finds the graphics under a pointer and turns presses, moves and releases into calls on handlers
// at or above the object hit. PointerDown makes an entry in `pointers_` that remembers the pressed
// and the dragged object; PointerMove updates it, and PointerUp and PointerCancel both finish in
// EndPress, which removes it. For each event FindHandler picks one object and Execute calls the
// matching handlers on it. EarlyUpdate refreshes the root canvases' layout, on which the hit tests
// rely.
bool Listens(Component* component) {
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    // A component that is not a Behaviour has no enabled state to ask for, so being alive is
    // enough.
    return component->IsAlive() && (behaviour == nullptr || behaviour->isActiveAndEnabled());
}

template <class Handler>
bool HasHandler(GameObject* object) {
    // Handlers that do not listen are ignored, so FindHandler goes on to the parent when an object
    // has only disabled ones.
    for (const auto& component : object->components())
        if (dynamic_cast<Handler*>(component.get()) && Listens(component.get())) return true;
    return false;
}

// The object itself or its nearest ancestor with a listening handler of this kind.
template <class Handler>
GameObject* FindHandler(GameObject* object) {
    for (Transform* t = object ? object->transform() : nullptr; t != nullptr; t = t->parent())
        if (HasHandler<Handler>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls every listening handler of this kind on the object. Handlers may add or remove
// components, so the list is taken first and each entry checked before its call.
template <class Handler, class Call>
void Execute(GameObject* object, Call&& call) {
    if (object == nullptr || !object->IsAlive()) return;
    std::vector<Ref<Component>> targets;
    for (const auto& component : object->components())
        if (dynamic_cast<Handler*>(component.get())) targets.emplace_back(component.get());
    // A handler disabled by an earlier call in this loop is passed over, and one added meanwhile
    // is not called for this event.
    for (const Ref<Component>& target : targets)
        if (target && Listens(target.get())) call(*dynamic_cast<Handler*>(target.get()));
}

struct Hit {
    Graphic* graphic;
    int sortingOrder;
    int order;  // position in drawing order within the canvases
};

// `order` is shared by reference through the whole walk, so whatever is visited later, and thus
// drawn on top, gets the higher number. Everything below a root canvas is collected with that
// root's sortingOrder.
void CollectHits(Transform* t, const Vector2& point, int sortingOrder, int& order, std::vector<Hit>& hits) {
    GameObject* object = t->gameObject();
    if (!object->activeInHierarchy() || Canvas::HidesContent(*object)) return;
    // A point outside the mask rules out the object's own graphics as well as everything below it.
    if (auto* mask = object->GetComponent<RectMask2D>(); mask && mask->enabled())
        if (auto* rect = object->GetComponent<RectTransform>(); rect && !rect->ScreenRect().Contains(point)) return;
    for (Graphic* graphic : object->GetComponents<Graphic>())
        if (graphic->enabled() && graphic->raycastTarget && graphic->Raycast(point))
            hits.push_back({graphic, sortingOrder, order});
    ++order;
    for (Transform* child : t->children()) CollectHits(child, point, sortingOrder, order, hits);
}

}  // namespace

EventSystem& EventSystem::For(World& world) {
    if (auto* system = world.GetSystem<EventSystem>()) return *system;
    return world.AddSystem<EventSystem>();
}

void EventSystem::EarlyUpdate() {
    // Only roots are updated, because their layout walks down through nested canvases too.
    Canvas::Active(canvases_);
    for (Canvas* canvas : canvases_)
        if (canvas->isRootCanvas()) canvas->UpdateLayout();
}

std::vector<Graphic*> EventSystem::RaycastAll(const Vector2& position) const {
    std::vector<Hit> hits;
    int order = 0;
    for (Canvas* canvas : World::Current().FindObjectsOfType<Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas())
            CollectHits(canvas->transform(), position, canvas->sortingOrder, order, hits);
    // Topmost comes first: a canvas with sortingOrder 10 beats one with 0 whatever the drawing
    // order, and within equal sortingOrder position 7 comes before 3. Graphics on one object share
    // a position, and the stable sort keeps them in component order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.order > b.order;
    });
    std::vector<Graphic*> graphics;
    for (const Hit& hit : hits) graphics.push_back(hit.graphic);
    return graphics;
}

GameObject* EventSystem::TopmostAt(const Vector2& position) const {
    const auto hits = RaycastAll(position);
    return hits.empty() ? nullptr : hits.front()->gameObject();
}

// Entries exist only from press to release, so a pointer that is merely hovering gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && TopmostAt(it->second.position) != nullptr;
}

void EventSystem::PointerDown(int pointerId, const Vector2& position) {
    // A second press of a pointer that is down means its release was lost.
    PointerCancel(pointerId);
    PointerEventData& event = pointers_[pointerId];
    event = PointerEventData{};
    event.pointerId = pointerId;
    event.position = event.pressPosition = position;
    GameObject* hit = TopmostAt(position);
    // A press on nothing keeps its entry, so its position is still followed, but it has no object
    // to release, click or drag.
    if (hit == nullptr) return;

    // A press handler anywhere up the chain is preferred; the nearest click handler is taken only
    // when there is none. EndPress sends a click only if the object chosen here is also the
    // nearest click handler at the release point.
    GameObject* pressed = FindHandler<PointerDownHandler>(hit);
    if (pressed != nullptr) Execute<PointerDownHandler>(pressed, [&](PointerDownHandler& h) { h.OnPointerDown(event); });
    else pressed = FindHandler<PointerClickHandler>(hit);
    event.pointerPress = pressed;

    // The drag target is looked up separately from the same hit, so it may be another object, such
    // as a draggable parent around a button.
    GameObject* drag = FindHandler<DragHandler>(hit);
    event.pointerDrag = drag;
    if (drag != nullptr) Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnInitializePotentialDrag(event); });
}

void EventSystem::PointerMove(int pointerId, const Vector2& position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;  // hovering without a press sends nothing
    PointerEventData& event = it->second;
    // The delta is the step since the last known position, while the threshold is measured from
    // the press. With a threshold of 10, two moves of 6 in one direction start the drag on the
    // second, whose delta is 6, not 12.
    event.delta = position - event.position;
    event.position = position;
    if (!event.pointerDrag) return;
    if (!event.dragging) {
        const bool farEnough = !event.useDragThreshold || glm::length(position - event.pressPosition) >= dragThreshold;
        if (!farEnough) return;
        event.dragging = true;
        Execute<DragHandler>(event.pointerDrag.get(), [&](DragHandler& h) { h.OnBeginDrag(event); });
        // Another object took the drag: the press is over and will not click.
        if (event.pointerPress && event.pointerPress != event.pointerDrag) {
            Execute<PointerUpHandler>(event.pointerPress.get(), [&](PointerUpHandler& h) { h.OnPointerUp(event); });
            // Clearing the press keeps EndPress from sending a second OnPointerUp or a click.
            event.pointerPress.reset();
        }
    }
    // The move that starts a drag gets here too, so OnBeginDrag is followed at once by the first
    // OnDrag.
    Execute<DragHandler>(event.pointerDrag.get(), [&](DragHandler& h) { h.OnDrag(event); });
}

void EventSystem::PointerUp(int pointerId, const Vector2& position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    const Vector2 at = position;  // the caller's point may live in the entry that goes away
    // A release at a new point counts as a move first, so a drag gets its last step, or even
    // begins here and takes the press away from another object.
    if (it->second.position != at) PointerMove(pointerId, at);
    EndPress(pointerId, at, false);
}

void EventSystem::PointerCancel(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it != pointers_.end()) EndPress(pointerId, it->second.position, true);
}

void EventSystem::EndPress(int pointerId, Vector2 position, bool canceled) {
    // Handlers of the move before may have ended the pointer already.
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // The entry is copied and erased before any handler runs, so a handler that calls back into
    // the event system finds this pointer already up, while `event` stays valid.
    PointerEventData event = it->second;
    pointers_.erase(it);
    event.position = position;
    event.canceled = canceled;

    if (GameObject* pressed = event.pointerPress.get()) {
        Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(event); });
        // The click is decided by what lies under the release point: sliding off the pressed
        // object, or releasing over nothing, sends only OnPointerUp.
        if (!canceled && FindHandler<PointerClickHandler>(TopmostAt(position)) == pressed)
            Execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(event); });
    }
    // OnEndDrag comes after the release and click, and is sent for a cancelled pointer too, with
    // `canceled` set.
    if (event.dragging && event.pointerDrag)
        Execute<DragHandler>(event.pointerDrag.get(), [&](DragHandler& h) { h.OnEndDrag(event); });
}

}  // namespace deadeye
