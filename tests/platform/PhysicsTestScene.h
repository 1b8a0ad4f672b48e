// Small scenes of colliders and bodies built in code for the physics tests.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace deadeye::test {

// Builds physics test scenes in a line or two per object. Each collider helper goes through Place,
// which creates the object under an optional parent and positions it, then adds the collider, sets
// its dimensions and hands back the component, so a test can go on changing it. Near then checks
// the vectors that come out.
class PhysicsTest : public TestWorld {
protected:
    // The object is created under its parent before it is positioned, and the position is in world
    // space, so a child lands at the given point and not at an offset from its parent.
    static GameObject* Place(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->transform()->set_position(position);
        return object;
    }
    static BoxCollider* AddBox(const std::string& name, const Vector3& position, const Vector3& size,
                               Transform* parent = nullptr) {
        auto* box = Place(name, position, parent)->AddComponent<BoxCollider>();
        box->set_size(size);
        return box;
    }
    static SphereCollider* AddSphere(const std::string& name, const Vector3& position, float radius,
                                     Transform* parent = nullptr) {
        auto* sphere = Place(name, position, parent)->AddComponent<SphereCollider>();
        sphere->set_radius(radius);
        return sphere;
    }
    static CapsuleCollider* AddCapsule(const std::string& name, const Vector3& position, float radius, float height,
                                       Transform* parent = nullptr) {
        auto* capsule = Place(name, position, parent)->AddComponent<CapsuleCollider>();
        capsule->set_radius(radius);
        capsule->set_height(height);
        return capsule;
    }
};

// Component-wise closeness with a readable failure message.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    // Each axis is checked by itself and the limit is inclusive. A NaN on any axis compares false
    // and so fails.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vector3(tolerance)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                         << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

}  // namespace deadeye::test
