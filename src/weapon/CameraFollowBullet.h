// The bullet camera of the gameplay scene: virtual cameras that follow the kill-shot bullet,
// the camera-sequence player that drives them, and the gameplay cameras it switches off.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T>
class Reflector;
class Camera;
class GameObject;
class PlayableDirector;
class SequenceAsset;
class VirtualCamera;

class CameraFollowBullet : public Behaviour {
public:
    std::vector<Ref<SequenceAsset>> KillShotAnimations;  // at least two; one is picked at start
    Ref<PlayableDirector> playableDirector;              // taken from this object at start
    std::vector<Ref<VirtualCamera>> virtualCamera;       // at least six: the kill shot's camera set
    Ref<Transform> target;                               // the bullet in flight, or none
    Ref<VirtualCamera> virtialCameraForSecondBullet;
    std::vector<Ref<Camera>> cameras;  // gameplay cameras switched off while the bullet flies
    Ref<GameObject> bulletEffect;      // hidden when the bullet arrives
    int CurrentAnimation = 0;          // index of the picked sequence
    Vector3 startPosition{0.f};
    Vector3 startRotation{0.f};        // Euler degrees

    // The scene's bullet camera, or null.
    static CameraFollowBullet* Find();

    // Plays the director; the argument is ignored.
    void PlayTime(SequenceAsset* assest);
    // Back to the pose of the start.
    void ResetAll();
    // Ends a kill shot's camera work early: the sequence stops, this camera goes off and the
    // gameplay cameras come back on.
    void ReturnToGameplay();

    void Start() override;

    static void Reflect(Reflector<CameraFollowBullet>& r);
};

}  // namespace deadeye
