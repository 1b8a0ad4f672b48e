// Transform poses: what counts as a move for those that watch the change stamps, and world
// poses that follow every change above them.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace deadeye::test {
namespace {

class TransformTest : public PhysicsTest {
protected:
    // A turned, scaled parent with a child, so that world and local values differ.
    void SetUp() override {
        parent = Place("Parent", {1, 2, 3})->transform();
        parent->set_localRotation(Quat::Euler(10, 70, -20));
        parent->set_localScale({2, 1, 0.5f});
        child = Place("Child", {4, 0, -1}, parent)->transform();
        child->set_localRotation(Quat::Euler(0, -30, 45));
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformTest, WritingThePoseATransformHoldsIsNoMove) {
    struct Case {
        const char* name;
        std::function<void(Transform&)> write;
    };
    const Case cases[] = {
        {"local position", [](Transform& t) { t.set_localPosition({0.3f, -2, 7}); }},
        {"local rotation", [](Transform& t) { t.set_localRotation(Quat::Euler(33, -12, 5)); }},
        {"local scale", [](Transform& t) { t.set_localScale({1.5f, 1.5f, 0.2f}); }},
        {"world position", [](Transform& t) { t.set_position({5, 6, 7}); }},
        {"world rotation", [](Transform& t) { t.set_rotation(Quat::Euler(-40, 15, 80)); }},
        {"world pose", [](Transform& t) { t.SetPositionAndRotation({-1, 9, 2}, Quat::Euler(5, 5, 5)); }},
        {"aim", [](Transform& t) { t.LookAt(Vector3(50, 7, -20)); }},
    };
    for (Transform* written : {parent, child}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " of " + written->gameObject()->name());
            // The same write once more, as game code that aims or places something every
            // frame makes it: the second finds the pose it would store already there.
            c.write(*written);
            const unsigned long own = written->poseVersion(), below = child->poseVersion();
            const unsigned long anywhere = Transform::anyPoseVersion();
            c.write(*written);
            EXPECT_EQ(written->poseVersion(), own);
            EXPECT_EQ(child->poseVersion(), below);
            EXPECT_EQ(Transform::anyPoseVersion(), anywhere);
        }
    }
    // A real change still moves the transform and what hangs below it.
    const unsigned long own = parent->poseVersion(), below = child->poseVersion();
    parent->set_localPosition(parent->localPosition() + Vector3(0, 0, 1e-3f));
    EXPECT_GT(parent->poseVersion(), own);
    EXPECT_GT(child->poseVersion(), below);
    // Bit for bit: -0 over +0 is a change, a NaN over the same NaN is not.
    child->set_localPosition({0, 0, 0});
    unsigned long before = child->poseVersion();
    child->set_localPosition({-0.f, 0, 0});
    EXPECT_GT(child->poseVersion(), before);
    child->set_localPosition({std::nanf(""), 0, 0});
    before = child->poseVersion();
    child->set_localPosition({std::nanf(""), 0, 0});
    EXPECT_EQ(child->poseVersion(), before);
}

TEST_F(TransformTest, WorldPoseFollowsEveryChangeAboveIt) {
    // The world pose worked out from scratch, the way the cached one must come out.
    const auto expected = [this] {
        Matrix4x4 m = glm::translate(Matrix4x4(1.f), parent->localPosition()) * glm::mat4_cast(parent->localRotation()) *
                      glm::scale(Matrix4x4(1.f), parent->localScale());
        if (child->parent() == nullptr) m = Matrix4x4(1.f);
        return m * glm::translate(Matrix4x4(1.f), child->localPosition()) * glm::mat4_cast(child->localRotation()) *
               glm::scale(Matrix4x4(1.f), child->localScale());
    };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"parent moved", [this] { parent->set_position({-5, 1, 8}); }},
        {"parent turned", [this] { parent->Rotate({0, 45, 0}); }},
        {"parent scaled", [this] { parent->set_localScale({3, 3, 0.25f}); }},
        {"child scaled", [this] { child->set_localScale({0.5f, 2, 1}); }},
        {"parent moved in one write", [this] { parent->SetPositionAndRotation({2, 2, 2}, Quat::Euler(0, 0, 90)); }},
        {"re-parented keeping the world pose", [this] { child->SetParent(nullptr); }},
        {"re-parented keeping the local pose", [this] { child->SetParent(parent, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read first, so that a stale cache would be what answers after the change.
        (void)child->position();
        (void)child->lossyScale();
        c.change();
        const Matrix4x4 world = expected();
        EXPECT_TRUE(Near(child->position(), Vector3(world[3]), 1e-4f));
        EXPECT_TRUE(Near(child->TransformPoint({1, 1, 1}), Vector3(world * Vector4(1, 1, 1, 1)), 1e-3f));
        const Vector3 scale = child->parent() != nullptr ? parent->localScale() * child->localScale() : child->localScale();
        EXPECT_TRUE(Near(child->lossyScale(), scale, 1e-5f));
        const Quaternion turn = child->parent() != nullptr ? parent->localRotation() * child->localRotation()
                                                           : child->localRotation();
        EXPECT_GT(std::abs(glm::dot(child->rotation(), turn)), 1.f - 1e-5f);
    }
}

}  // namespace
}  // namespace deadeye::test
