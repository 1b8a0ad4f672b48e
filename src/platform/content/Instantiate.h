// Copies of object trees: components, field values and references inside the tree follow
// the copy; references outside it stay as they are.
#pragma once

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/reflect/CloneMap.h"

namespace deadeye {

struct Placement {
    Transform* parent = nullptr;
    std::optional<Vector3> position;      // world position
    std::optional<Quaternion> rotation;   // world rotation
    bool worldPositionStays = false;      // with a parent and no pose: keep the original's world pose
};

// Copies the tree; a dormant copy waits for World::Commit (used while loading content).
// The map, when given, receives every original-to-copy pair.
GameObject* CloneTree(const GameObject& original, const Placement& placement, bool dormant, CloneMap* map = nullptr);
// The copy of `inside` (an object of the tree) after copying the tree.
Object* InstantiateContaining(const GameObject& root, const Object& inside, const Placement& placement);

GameObject* Instantiate(const GameObject* original, const Placement& placement = {});
GameObject* Instantiate(const GameObject* original, Transform* parent);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies the tree a component belongs to and returns the copy's matching component.
template <class T>
T* Instantiate(const T* original, const Placement& placement = {}) {
    if (original == nullptr) return nullptr;
    return dynamic_cast<T*>(InstantiateContaining(*original->gameObject(), *original, placement));
}
template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    return Instantiate(original, Placement{parent, position, rotation});
}

}  // namespace deadeye
