// The animator-driven rifle: shots and reloads fire animator triggers, the scope eases the
// view towards 60 - zoom degrees and plays the scope-in and scope-out sounds once per change,
// and an empty magazine asks the input for the reload sequence.
#pragma once

#include "weapon/Gun.h"

namespace deadeye {

template <class T> class Reflector;
class Animator;

class AnimatorGun : public Gun {
public:
    Ref<Animator> animator;
    bool _isSoundPlayed = false;  // scope-in sounds played, scope-out sounds due

    void Start() override;
    void UpdateGun() override;
    void Reload() override;
    void ShootAnimation() override;
    void UpdateGunAmmo() override;

    static void Reflect(Reflector<AnimatorGun>& r);

private:
    void PlayScopeInSounds();
    void PlayScopeOutSounds();
};

}  // namespace deadeye
