// Explosive barrels.
#include "weapon/BarrelExplosionScript.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void BarrelExplosionScript::Reflect(Reflector<BarrelExplosionScript>& r) {
    r.base<Behaviour>();
    r.field("enemyCount", &BarrelExplosionScript::enemyCount).field("radius", &BarrelExplosionScript::radius);
    r.field("fireParticle", &BarrelExplosionScript::fireParticle);
    r.method("DoAction", &BarrelExplosionScript::DoAction).method("fail", &BarrelExplosionScript::fail);
}
DEADEYE_REGISTER(BarrelExplosionScript)

void BarrelExplosionScript::DoAction() {}
void BarrelExplosionScript::fail() {}

}  // namespace deadeye
