// A blown-up thing's burnt look: every material slot of every listed mesh takes the burnt
// material, and what is missing is skipped.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"
#include "weapon/BurntLook.h"

namespace deadeye {
namespace {

// Burns a truck built of three meshes and compares their materials before and after. Two meshes
// and one empty reference are listed, and the third mesh is left out to show that Burn goes by the
// list and not by the hierarchy.
class BurntLookTest : public test::TestWorld {};

TEST_F(BurntLookTest, EverySlotOfEveryListedMeshBurnsAndTheOthersKeepTheirLook) {
    GameObject* truck = GameObject::Create("Truck");
    auto* look = truck->AddComponent<BurntLook>();
    look->burntMaterial = Material::Colored({0.05f, 0.04f, 0.04f, 1.f});
    const Material paint = Material::Colored({0.3f, 0.36f, 0.22f, 1.f}), hub = Material::Colored({0.4f, 0.4f, 0.4f, 1.f});
    auto* cab = GameObject::Create("Cab", truck->transform())->AddComponent<MeshRenderer>();
    cab->set_material(paint);
    auto* wheel = GameObject::Create("Wheel", truck->transform())->AddComponent<MeshRenderer>();
    // Three slots with two different materials, so replacing just the first slot, or shrinking the
    // mesh to one, would be noticed.
    wheel->set_materials({paint, hub, hub});
    auto* flag = GameObject::Create("Flag", truck->transform())->AddComponent<MeshRenderer>();
    flag->set_material(paint);
    // The last entry is an empty reference, which Burn has to pass over without failing.
    look->renders = {Ref<MeshRenderer>(cab), Ref<MeshRenderer>(wheel), Ref<MeshRenderer>()};
    Step();

    look->Burn();
    EXPECT_EQ(cab->materials(), std::vector<Material>{look->burntMaterial});
    EXPECT_EQ(wheel->materials(), std::vector<Material>(3, look->burntMaterial)) << "the slots stay three, all burnt";
    EXPECT_EQ(flag->material(), paint) << "not listed";
}

}  // namespace
}  // namespace deadeye
