// The rifle holder on the player rig: picks the rifle chosen in the menus as the rifle in
// hand and forwards every request of the input (zoom, zoom amount, shoot, reload) to it.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T> class Reflector;
class Camera;
class Gun;

class GunHanddle : public Behaviour {
public:
    Ref<Camera> FPScamera;          // the view camera every rifle aims and zooms with
    std::vector<Ref<Gun>> Guns;     // the sniper set, by the last selected gun
    std::vector<Ref<Gun>> Rifels;   // the second set, by the selected rifle
    int GunIndex = 0;
    int RifelIndex = 0;
    Ref<Gun> CurrentGun;            // the rifle in hand

    void Start() override;

    void SwithGunOnLevelStart();
    void SwithRifelOnLevelStart();
    void Zoom(bool zoom);
    void ZoomToggle();
    void Reload();
    void ZoomAdjust(float delta);
    void OffsetAdjust(Vector2 delta);
    void Shoot();
    void SwitchGun(int index);
    void SwitchGun();
    void HideGun();
    void ShowGun();
    // The rifle the player holds; before one is taken in hand, the selected rifle of the
    // second set. Walks show on it and arrivals raise its shot event.
    Gun* RifleInHand() const;
    // Sets the walk animation of that rifle on or off.
    void ShowWalk(bool walking) const;

    static void Reflect(Reflector<GunHanddle>& r);

private:
    void TakeInHand(Gun* gun);
    static Gun* GunAt(const std::vector<Ref<Gun>>& set, int index);
};

}  // namespace deadeye
