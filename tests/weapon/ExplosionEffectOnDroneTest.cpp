// A shot-down drone breaking up: burnt black in every material slot, its pieces loose as
// bodies of their own, and the blast on the drone's own body.
#include <gtest/gtest.h>

#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "support/TestWorld.h"
#include "weapon/ExplosionEffectOnDrone.h"

namespace deadeye {
namespace {

// Blows up drones and follows what becomes of their materials, pieces and bodies. One test uses
// the real drone template, to check that its lists are filled and that the pieces fall. The others
// build a bare drone by hand, so that the force can be calculated and empty entries can be tried.
// Each steps the world before calling Explode.
class ExplosionEffectOnDroneTest : public test::TestWorld {
protected:
    GameObject* Drone(const Vector3& position) {
        std::vector<std::string> errors;
        GameObject* drone = Instantiate(world.content().Template("drone", errors), position, Quat::identity);
        // Prints the collected loading errors when no drone came out. The caller still has to
        // check for null, because an expectation does not stop the test.
        EXPECT_NE(drone, nullptr) << ::testing::PrintToString(errors);
        return drone;
    }
};

TEST_F(ExplosionEffectOnDroneTest, TheDroneTurnsBlackInEverySlotAndItsPiecesFallApartAsBodies) {
    GameObject* drone = Drone({0, 20, 0});
    ASSERT_NE(drone, nullptr);
    auto* effect = drone->GetComponent<ExplosionEffectOnDrone>();
    ASSERT_NE(effect, nullptr);
    ASSERT_GE(effect->parts.size(), 3u);
    // More renderers than pieces means that at least one blackened mesh is not among the parts
    // that break off.
    ASSERT_GT(effect->renders.size(), effect->parts.size()) << "the hull shows but stays";
    const bool someRendererHasSeveralSlots = std::any_of(effect->renders.begin(), effect->renders.end(),
                                                         [](const auto& r) { return r->materials().size() > 1; });
    EXPECT_TRUE(someRendererHasSeveralSlots) << "rotors of two materials";
    // World positions taken while the pieces are still attached, used below to show that detaching
    // moves nothing and that the pieces then fall.
    std::vector<Vector3> before;
    for (const auto& part : effect->parts) {
        EXPECT_EQ(part->parent(), drone->transform());
        // No piece has a body yet, so the bodies found after the blast were added by it.
        EXPECT_EQ(part->gameObject()->GetComponent<Rigidbody>(), nullptr);
        before.push_back(part->position());
    }
    Step();

    effect->Explode();
    for (const auto& render : effect->renders)
        for (const Material& slot : render->materials()) EXPECT_EQ(slot, effect->blackMaterial) << render->gameObject()->name();
    for (std::size_t i = 0; i < effect->parts.size(); ++i) {
        Transform* piece = effect->parts[i].get();
        SCOPED_TRACE(piece->gameObject()->name());
        EXPECT_EQ(piece->parent(), nullptr) << "detached";
        EXPECT_NEAR(glm::length(piece->position() - before[i]), 0.f, 1e-4f) << "where it was";
        auto* body = piece->gameObject()->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->useGravity());
        auto* box = piece->gameObject()->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        const Mesh* mesh = piece->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
        // The box has to take its size from the piece's own mesh bounds, not keep a default size.
        EXPECT_EQ(box->size(), mesh->boundsMax() - mesh->boundsMin()) << "the box fits the piece's shape";
    }
    // Free fall covers about 4.9 m in one second, so a drop of more than 2 m leaves room for the
    // push of the blast and for drag.
    RunFor(1.0);
    for (std::size_t i = 0; i < effect->parts.size(); ++i)
        EXPECT_LT(effect->parts[i]->position().y, before[i].y - 2.f) << effect->parts[i]->gameObject()->name() << " falls";
}

TEST_F(ExplosionEffectOnDroneTest, TheBlastPushesTheDronesOwnBodyWithAForceOf60) {
    // A bare drone body of 2 kg without gravity, its one piece far from it.
    GameObject* drone = GameObject::Create("Drone");
    drone->transform()->set_position({0, 10, 0});
    auto* body = drone->AddComponent<Rigidbody>();
    // With gravity on, its pull during the measured step would mix with the speed given by the
    // blast.
    body->set_useGravity(false);
    body->set_mass(2);
    drone->AddComponent<BoxCollider>();
    auto* effect = drone->AddComponent<ExplosionEffectOnDrone>();
    GameObject* piece = GameObject::Create("Piece");
    piece->transform()->SetParent(drone->transform(), false);
    // 30 units away, the piece cannot touch the drone's collider and disturb the measured speed
    // once it is loose.
    piece->transform()->set_localPosition({30, 0, 0});
    effect->parts = {Ref<Transform>(piece->transform())};
    Step(0.02);

    effect->Explode();
    // One step of 0.02 s, the same length as in the calculation below, which gives 60 / 2 * 0.02 =
    // 0.6 m/s upwards.
    Step(0.02);
    // The blast's centre is the body's own, so it lifts it: 60 N over one 0.02 s step on 2 kg.
    EXPECT_NEAR(body->velocity().y, 60.f / 2.f * 0.02f, 0.01f);
    EXPECT_NEAR(body->velocity().x, 0.f, 1e-4f);
    EXPECT_EQ(piece->transform()->parent(), nullptr);
    EXPECT_NEAR(piece->transform()->position().x, 30.f, 1e-3f);
}

TEST_F(ExplosionEffectOnDroneTest, MissingRenderersAndPartsAreSkipped) {
    GameObject* drone = GameObject::Create("Drone");
    auto* effect = drone->AddComponent<ExplosionEffectOnDrone>();
    // Resizing fills both lists with empty references, the state of entries that were never
    // assigned.
    effect->renders.resize(2);
    effect->parts.resize(2);
    Step();
    effect->Explode();
    // This drone had no body of its own, and the explosion must cope with that without adding one.
    EXPECT_EQ(drone->GetComponent<Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace deadeye
