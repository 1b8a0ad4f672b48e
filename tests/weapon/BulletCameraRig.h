// The pieces of a kill shot built in code for the bullet tests: the player rig whose input
// takes the shot-finished notice, the bullet camera with its virtual cameras and director,
// a gameplay camera, and a bullet of three parts.
#pragma once

#include <vector>

#include "enemies/EnemyHealthManager.h"
#include "mission/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/kits/sequencer/PlayableDirector.h"
#include "platform/kits/sequencer/SequenceAsset.h"
#include "platform/kits/vcam/VirtualCamera.h"
#include "platform/physics/Rigidbody.h"
#include "weapon/BulletScript.h"
#include "weapon/CameraFollowBullet.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"
#include "weapon/GunHanddle.h"

namespace deadeye::test {

// Builds the scene objects that a bullet test needs, with no scene file. MakeBulletCameraRig
// creates the player, the bullet camera and the virtual cameras, wires them into the follower, and
// returns plain pointers to them. MakeBullet creates a bullet separately, so a test chooses its
// position and can change its fields before stepping the world and firing. The struct owns
// nothing: its pointers refer to objects in the test world and dangle once a test destroys those
// objects.
struct BulletCameraRig {
    GameManager* game = nullptr;
    FPSInputController* input = nullptr;
    Camera* gameplayCamera = nullptr;
    CameraFollowBullet* follower = nullptr;
    Camera* bulletCamera = nullptr;
    PlayableDirector* director = nullptr;
    std::vector<VirtualCamera*> virtualCameras;
    VirtualCamera* secondBulletCamera = nullptr;
    GameObject* bulletEffect = nullptr;
};

inline BulletCameraRig MakeBulletCameraRig() {
    BulletCameraRig rig;
    rig.game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    rig.game->istesting = true;
    GameObject* player = GameObject::Create("Player");
    player->AddComponent<FPSController>();
    player->AddComponent<GunHanddle>();
    rig.input = player->AddComponent<FPSInputController>();
    rig.gameplayCamera = GameObject::Create("MainCamera", player->transform())->AddComponent<Camera>();

    GameObject* cam = GameObject::Create("BulletCamera");
    rig.bulletCamera = cam->AddComponent<Camera>();
    // The bullet camera starts off while the gameplay camera stays on, so a test can see a shot
    // swap the two and the arrival swap them back.
    rig.bulletCamera->set_enabled(false);
    rig.director = cam->AddComponent<PlayableDirector>();
    rig.director->playOnAwake = false;
    // A kill shot sets the time scale to 0, and a director on scaled time would stand still for
    // the whole flight.
    rig.director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
    rig.follower = cam->AddComponent<CameraFollowBullet>();
    // Both lists receive the same cameras in the same order, so index 4 in the rig is index 4 in
    // the follower.
    for (int i = 0; i < 6; ++i) {
        auto* vcam = GameObject::Create("Vcam" + std::to_string(i), cam->transform())->AddComponent<VirtualCamera>();
        rig.virtualCameras.push_back(vcam);
        rig.follower->virtualCamera.push_back(vcam);
    }
    rig.secondBulletCamera = GameObject::Create("SecondBulletVcam", cam->transform())->AddComponent<VirtualCamera>();
    rig.follower->virtialCameraForSecondBullet = rig.secondBulletCamera;
    rig.follower->cameras = {rig.gameplayCamera};
    rig.bulletEffect = GameObject::Create("BulletEffect", cam->transform());
    rig.follower->bulletEffect = rig.bulletEffect;
    return rig;
}

inline BulletScript* MakeBullet(const Vector3& at) {
    GameObject* object = GameObject::Create("Bullet");
    object->transform()->set_position(at);
    auto* body = object->AddComponent<Rigidbody>();
    // Without gravity the bullet does not sink between its creation and the shot, so distances
    // measured from its start position hold.
    body->set_useGravity(false);
    object->AddComponent<AudioSource>();
    auto* bullet = object->AddComponent<BulletScript>();
    bullet->audioSource = object->GetComponent<AudioSource>();
    bullet->firstPart = GameObject::Create("First", object->transform());
    bullet->middlePart = GameObject::Create("Middle", object->transform());
    bullet->lastPart = GameObject::Create("Last", object->transform());
    // Tests that wait for the bullet's removal run 1.1 s after the end of the shot, just past this
    // one second.
    bullet->lifeTime = 1.f;
    return bullet;
}

}  // namespace deadeye::test
