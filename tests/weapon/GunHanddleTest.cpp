// The rifle holder: which rifle is taken in hand, the camera it hands to each rifle, and
// forwarding with and without a rifle in hand.
#include <gtest/gtest.h>

#include "weapon/WeaponRig.h"

namespace deadeye {
namespace {

// These tests build their own player instead of the full rig, so the number of rifles can vary and
// none is in hand at first. BuildHolder fills guns in creation order, which makes guns[i]
// comparable with the holder's index i. A mode or saved rifle has to be set before BuildHolder,
// because the holder's index is already chosen when it returns.
class GunHanddleTest : public test::WeaponRig {
protected:
    // A holder with `count` plain rifles below it, none in hand yet.
    void BuildHolder(int count) {
        GameObject* rig = GameObject::Create("Player");
        // The player stays inactive until the cameras and rifles are attached, so the holder
        // starts up with its whole hierarchy in place.
        rig->SetActive(false);
        view = rig->AddComponent<FPSController>();
        holder = rig->AddComponent<GunHanddle>();
        camera = GameObject::Create("FPSCamera", rig->transform())->AddComponent<Camera>();
        // Each rifle's fovTemp is later compared with this value, which shows that it was taken
        // from the holder's camera.
        camera->fieldOfView = 55.f;
        holder->FPScamera = Ref<Camera>(camera);
        for (int i = 0; i < count; ++i) {
            GameObject* object = GameObject::Create("Rifle" + std::to_string(i), rig->transform());
            object->SetActive(false);
            auto* gun = object->AddComponent<Gun>();
            gun->gunCamera = Ref<Camera>(GameObject::Create("GunCamera", object->transform())->AddComponent<Camera>());
            guns.push_back(gun);
        }
        rig->SetActive(true);
        Step();
    }
    std::vector<Gun*> guns;
};

TEST_F(GunHanddleTest, TheLastSelectedRifleIsTakenInHandAtMissionStart) {
    UseMode(0);
    data->SetLastSelectedGun(1);
    BuildHolder(3);
    ASSERT_EQ(holder->Guns.size(), 3u) << "the rifles below the holder are found, hidden ones included";
    EXPECT_EQ(holder->GunIndex, 1);
    for (Gun* gun : guns) {
        EXPECT_EQ(gun->NormalCamera.get(), camera);
        EXPECT_FLOAT_EQ(gun->fovTemp, 55.f);
    }
    // Until this call only the index is chosen. The call takes the rifle in hand, shows it and
    // gives its camera to the view.
    holder->SwithGunOnLevelStart();
    EXPECT_EQ(holder->CurrentGun.get(), guns[1]);
    EXPECT_TRUE(guns[1]->gameObject()->activeSelf());
    EXPECT_FALSE(guns[0]->gameObject()->activeSelf());
    EXPECT_EQ(view->GunView.get(), guns[1]->gunCamera.get());
}

// The saved rifle is 0, so an index of 2 can only come from the mode.
TEST_F(GunHanddleTest, ModeThreeAlwaysTakesTheThirdRifle) {
    UseMode(3);
    data->SetLastSelectedGun(0);
    BuildHolder(3);
    EXPECT_EQ(holder->GunIndex, 2);
}

TEST_F(GunHanddleTest, WithoutARifleInHandRequestsDoNothing) {
    BuildHolder(1);
    // With one rifle only index 0 is valid, so CurrentGun stays empty and the four requests below
    // must pass without touching guns[0].
    holder->GunIndex = 5;  // outside the list
    holder->SwithGunOnLevelStart();
    EXPECT_FALSE(holder->CurrentGun);
    holder->Zoom(true);
    holder->ZoomAdjust(20.f);
    holder->Shoot();
    holder->Reload();
    EXPECT_FALSE(guns[0]->Zooming);
    EXPECT_FLOAT_EQ(guns[0]->zoomValue, 0.f);
}

TEST_F(GunHanddleTest, SwitchGunWrapsToTheFirstRifle) {
    BuildHolder(2);
    holder->SwitchGun(1);
    EXPECT_EQ(holder->CurrentGun.get(), guns[1]);
    EXPECT_TRUE(guns[1]->gameObject()->activeSelf());
    // Without an argument the next index is taken: 1 + 1 = 2 equals the number of rifles, so it
    // wraps to 0 and the previous rifle is hidden.
    holder->SwitchGun();
    EXPECT_EQ(holder->GunIndex, 0);
    EXPECT_TRUE(guns[0]->gameObject()->activeSelf());
    EXPECT_FALSE(guns[1]->gameObject()->activeSelf());
}

TEST_F(GunHanddleTest, ZoomStepsCycleThroughTheListAndBackToUnzoomed) {
    BuildHolder(1);
    holder->SwitchGun(0);
    guns[0]->ZoomFOVLists = {40.f, 20.f, 10.f};
    // Index 0 counts as unzoomed, so three list entries give two zoomed steps: 1, 2, then back to
    // 0, then 1 again.
    const int expected[] = {1, 2, 0, 1};
    for (int index : expected) {
        holder->ZoomToggle();
        EXPECT_EQ(guns[0]->IndexZoom, index);
        EXPECT_EQ(guns[0]->Zooming, index != 0);
    }
}

}  // namespace
}  // namespace deadeye
