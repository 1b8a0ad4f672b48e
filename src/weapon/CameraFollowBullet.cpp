#include "weapon/CameraFollowBullet.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/kits/vcam/VirtualCamera.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

CameraFollowBullet* CameraFollowBullet::Find() { return nullptr; }

void CameraFollowBullet::Start() {}

void CameraFollowBullet::PlayTime(SequenceAsset*) {}

void CameraFollowBullet::ResetAll() {}

void CameraFollowBullet::Reflect(Reflector<CameraFollowBullet>& r) {
    r.base<Behaviour>();
    r.field("virtualCamera", &CameraFollowBullet::virtualCamera);
    r.field("target", &CameraFollowBullet::target);
    r.field("virtialCameraForSecondBullet", &CameraFollowBullet::virtialCameraForSecondBullet);
    r.field("cameras", &CameraFollowBullet::cameras);
    r.field("bulletEffect", &CameraFollowBullet::bulletEffect);
    r.field("CurrentAnimation", &CameraFollowBullet::CurrentAnimation);
    r.method("ResetAll", &CameraFollowBullet::ResetAll);
}

DEADEYE_REGISTER(CameraFollowBullet)

}  // namespace deadeye
