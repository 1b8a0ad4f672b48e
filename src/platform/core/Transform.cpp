// Transform hierarchy and pose arithmetic.
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

DEADEYE_REGISTER(Transform)

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (!child->IsAlive() || child->gameObject()->name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

namespace {
unsigned long parentChanges = 0;
}  // namespace

unsigned long Transform::anyParentVersion() { return parentChanges; }

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    ++parentChanges;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || (parent != nullptr && parent->IsChildOf(this))) return;
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    ++parentChanges;
    if (parent != nullptr) parent->children_.push_back(this);
    if (worldPositionStays) {
        localRotation_ = parent ? Quat::Inverse(parent->rotation()) * worldRotation : worldRotation;
        localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1.f);
        localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.f,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : 0.f,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : 0.f);
    }
    MarkMoved();
    gameObject()->RefreshActivation();
}

namespace {
unsigned long movesAnywhere = 0;

// Compared bit for bit, so a NaN written over the same NaN is no change and -0 over +0 is one.
template <class Value>
bool Unchanged(const Value& stored, const Value& written) {
    return std::memcmp(&stored, &written, sizeof(Value)) == 0;
}

// The local values under `parent` (none: the world itself) that place a child at a world pose.
Vector3 LocalPositionUnder(const Transform* parent, const Vector3& world) {
    return parent ? parent->InverseTransformPoint(world) : world;
}
// The write-back of every moving body passes here and through InverseTransformPoint, once per
// level of its hierarchy: the turn is inverted inline (the same arithmetic as Quat::Inverse).
Quaternion LocalRotationUnder(const Transform* parent, const Quaternion& world) {
    return glm::normalize(parent ? glm::inverse(parent->rotation()) * world : world);
}
}  // namespace

void Transform::MarkMoved() {
    ++movesAnywhere;
    ++version_;
    for (Transform* child : children_) child->MarkMoved();
}

unsigned long Transform::anyPoseVersion() { return movesAnywhere; }

// Writing the pose a transform already has is no move: game code that aims or places
// things every frame then leaves whatever depends on a still transform (colliders, their
// simulated bodies, layout) untouched.
template <class Value>
void Transform::Assign(Value& stored, const Value& written) {
    if (Unchanged(stored, written)) return;
    stored = written;
    MarkMoved();
}

void Transform::set_localPosition(const Vector3& v) { Assign(localPosition_, v); }
void Transform::set_localRotation(const Quaternion& q) { Assign(localRotation_, glm::normalize(q)); }
void Transform::set_localScale(const Vector3& v) { Assign(localScale_, v); }

void Transform::RefreshWorld() const {
    if (worldVersion_ == version_) return;
    // Translation, rotation and scale written straight into the columns: the same numbers
    // the three matrix products give, without their multiplications by zero and one.
    const glm::mat3 turn = glm::mat3_cast(localRotation_);
    Matrix4x4 local(1.f);
    for (int axis = 0; axis < 3; ++axis) local[axis] = glm::vec4(turn[axis] * localScale_[axis], 0.f);
    local[3] = glm::vec4(localPosition_, 1.f);
    if (parent_ != nullptr) {
        parent_->RefreshWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldVersion_ = version_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    RefreshWorld();
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    RefreshWorld();
    return Vector3(world_[3]);
}

Quaternion Transform::rotation() const {
    RefreshWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    RefreshWorld();
    return worldScale_;
}

void Transform::set_position(const Vector3& v) { Assign(localPosition_, LocalPositionUnder(parent_, v)); }

void Transform::set_rotation(const Quaternion& q) { Assign(localRotation_, LocalRotationUnder(parent_, q)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // Both local values depend on the parent alone, so they are worked out first and the
    // move is recorded once for the pair.
    const Vector3 position = LocalPositionUnder(parent_, p);
    const Quaternion rotation = LocalRotationUnder(parent_, q);
    const bool still = Unchanged(localPosition_, position) && Unchanged(localRotation_, rotation);
    localPosition_ = position;
    localRotation_ = rotation;
    if (!still) MarkMoved();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    RefreshWorld();
    return Vector3(world_ * Vector4(local, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = glm::inverse(localRotation_) * (p - localPosition_);
    return Vector3(localScale_.x != 0 ? p.x / localScale_.x : 0.f, localScale_.y != 0 ? p.y / localScale_.y : 0.f,
                   localScale_.z != 0 ? p.z / localScale_.z : 0.f);
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const { return Quat::Inverse(rotation()) * world; }

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    set_position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& degrees, bool worldSpace) {
    const Quaternion turn = Quat::Euler(degrees);
    if (worldSpace) set_rotation(turn * rotation());
    else set_localRotation(localRotation_ * turn);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - position();
    if (Vec3::Magnitude(direction) < 1e-6f) return;
    set_rotation(Quat::LookRotation(direction, worldUp));
}

}  // namespace deadeye
