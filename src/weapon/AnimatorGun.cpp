// The animator-driven rifle variant: triggers, smooth scoped zoom and scope sounds.
#include "weapon/AnimatorGun.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

DEADEYE_REGISTER(AnimatorGun)

void AnimatorGun::Reflect(Reflector<AnimatorGun>& r) { r.base<Gun>(); }

void AnimatorGun::Start() {}
void AnimatorGun::UpdateGun() {}
void AnimatorGun::Reload() {}
void AnimatorGun::ShootAnimation() {}
void AnimatorGun::UpdateGunAmmo() {}
void AnimatorGun::PlayScopeInSounds() {}
void AnimatorGun::PlayScopeOutSounds() {}

}  // namespace deadeye
