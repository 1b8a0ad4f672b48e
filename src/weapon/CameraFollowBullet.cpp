// The bullet camera rig: its sequence is picked once per scene.
#include "weapon/CameraFollowBullet.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/sequencer/PlayableDirector.h"
#include "platform/kits/sequencer/SequenceAsset.h"
#include "platform/kits/vcam/VirtualCamera.h"
#include "platform/math/Random.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Remembers the rig's pose and picks a kill-shot sequence when the scene starts, then plays it on
// request and puts the rig back afterwards. Start has to run first, because it fetches the
// director and stores the pose that ResetAll writes back. ReturnToGameplay is the way out: it
// stops the director, hands the picture back to the gameplay cameras and resets the rig.
CameraFollowBullet* CameraFollowBullet::Find() { return FindObjectOfType<CameraFollowBullet>(); }

void CameraFollowBullet::Start() {
    // The second sequence is a little less likely than the first (49 in 100).
    CurrentAnimation = Random::Range(0, 100) > 50 ? 1 : 0;
    startPosition = transform()->position();
    startRotation = transform()->eulerAngles();
    playableDirector = GetComponent<PlayableDirector>();
    // A pick of 1 needs a list of at least two; with a shorter one the director keeps the asset it
    // already has.
    if (playableDirector && CurrentAnimation < static_cast<int>(KillShotAnimations.size()))
        playableDirector->set_playableAsset(KillShotAnimations[static_cast<std::size_t>(CurrentAnimation)]);
}

// Plays whatever asset the director holds, normally the one Start picked; without a director
// nothing happens.
void CameraFollowBullet::PlayTime(SequenceAsset*) {
    if (playableDirector) playableDirector->Play();
}

void CameraFollowBullet::ResetAll() {
    transform()->set_position(startPosition);
    transform()->set_eulerAngles(startRotation);
}

void CameraFollowBullet::ReturnToGameplay() {
    if (playableDirector) playableDirector->Stop();
    // This is the Camera on the rig itself, which is separate from the gameplay ones listed in
    // cameras.
    if (auto* camera = GetComponent<Camera>()) camera->set_enabled(false);
    for (const Ref<Camera>& camera : cameras)
        if (camera) camera->set_enabled(true);
    target.reset();
    ResetAll();
}

void CameraFollowBullet::Reflect(Reflector<CameraFollowBullet>& r) {
    r.base<Behaviour>();
    r.field("KillShotAnimations", &CameraFollowBullet::KillShotAnimations);
    r.field("playableDirector", &CameraFollowBullet::playableDirector);
    r.field("virtualCamera", &CameraFollowBullet::virtualCamera);
    r.field("target", &CameraFollowBullet::target);
    r.field("virtialCameraForSecondBullet", &CameraFollowBullet::virtialCameraForSecondBullet);
    r.field("cameras", &CameraFollowBullet::cameras);
    r.field("bulletEffect", &CameraFollowBullet::bulletEffect);
    r.field("CurrentAnimation", &CameraFollowBullet::CurrentAnimation);
    r.field("startPosition", &CameraFollowBullet::startPosition);
    r.field("startRotation", &CameraFollowBullet::startRotation);
    r.method("PlayTime", &CameraFollowBullet::PlayTime);
    r.method("ResetAll", &CameraFollowBullet::ResetAll);
}

DEADEYE_REGISTER(CameraFollowBullet)

}  // namespace deadeye
