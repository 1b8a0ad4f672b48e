// The base of every collider: a volume that follows its transform, answers ray casts and
// overlaps, and takes part in the simulation unless it is a trigger.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/WorldShape.h"

namespace deadeye {

template <class T>
class Reflector;
class PhysicsSystem;
class Rigidbody;
struct RaycastHit;

class Collider : public Behaviour {
public:
    ~Collider() override;

    // A trigger is found by queries (unless they ignore triggers) but nothing collides with it.
    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool trigger);
    // Centre of the volume in the transform's local space.
    const Vector3& center() const { return center_; }
    void set_center(const Vector3& center);

    // The enabled body on this object or its nearest parent that has one, or null.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the volume as the transform places it now.
    Bounds bounds() const { return worldShape().bounds(); }
    // The point of the volume nearest to a world position (the position itself when inside).
    Vector3 ClosestPoint(const Vector3& position) const { return worldShape().ClosestPoint(position); }
    // A ray against this collider alone, whatever its layer and trigger flag.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const;

    // The volume as the transform places it now.
    virtual WorldShape worldShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Collider>& r);

protected:
    // Size fields of subclasses call this so the change reaches queries and the simulation.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    bool isTrigger_ = false;
    Vector3 center_{0.f};
    PhysicsSystem* system_ = nullptr;  // the system it is registered with while enabled
    int slot_ = -1;                    // its place in that system's tables
};

}  // namespace deadeye
