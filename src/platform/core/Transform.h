// Position, rotation and scale of a game object, local to its parent, and the hierarchy.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace deadeye {

class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    // Finds a descendant by a slash-separated path of names ("Rig/Camera"), inactive ones too.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void set_localPosition(const Vector3& v);
    void set_localRotation(const Quaternion& q);
    void set_localScale(const Vector3& v);
    Vector3 localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
    void set_localEulerAngles(const Vector3& degrees) { set_localRotation(Quat::Euler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void set_position(const Vector3& v);
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
    void set_eulerAngles(const Vector3& degrees) { set_rotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    // Rotates by Euler degrees about the local axes (or the world axes).
    void Rotate(const Vector3& degrees, bool worldSpace = false);
    // Turns +Z towards the target point, +Y as close to worldUp as possible.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up) { LookAt(target.position(), worldUp); }

    // Bumped whenever this transform or an ancestor moves, so dependants (colliders) can
    // tell that their world pose is stale without walking the hierarchy. Writing the value
    // a transform already holds is no move.
    unsigned long poseVersion() const { return version_; }
    // Bumped whenever any transform anywhere moves, so a dependant with many transforms to
    // watch can skip checking each one while nothing has moved.
    static unsigned long anyPoseVersion();
    // Bumped whenever any transform anywhere gains or loses a parent.
    static unsigned long anyParentVersion();

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    void MarkMoved();
    // Stores a local value and records the move, unless it is the value already stored.
    template <class Value>
    void Assign(Value& stored, const Value& written);

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0.f};
    Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
    Vector3 localScale_{1.f};
    unsigned long version_ = 0;
    // World pose, rebuilt on the first read after this transform or an ancestor moved.
    void RefreshWorld() const;
    mutable unsigned long worldVersion_ = ~0ul;
    mutable Matrix4x4 world_{1.f};
    mutable Quaternion worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable Vector3 worldScale_{1.f};
};

}  // namespace deadeye
