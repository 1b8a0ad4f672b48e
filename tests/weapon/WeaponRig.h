// A player rig as the gameplay scene builds it (view, input, rifle holder, one animator
// rifle), a started mission controller, a touch-input script and characters to shoot.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "enemies/EnemyHealthManager.h"
#include "mission/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/camera/RenderSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "weapon/AnimatorGun.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"
#include "weapon/GunHanddle.h"

namespace deadeye::test {

// Gives weapon tests a scene they assemble in steps and then play through scripted touches. A
// derived test calls StartMission and BuildRig, and UseMode if it needs a progress manager; until
// then the pointers these fill stay null. MakeCharacter adds targets, the Aim methods turn the
// camera to them and Tap fires through the input script. Game-wide statics, preferences and the
// data folder are set up by the constructor, and the destructor puts the statics and the folder
// path back. The raw pointers only refer to objects of the scene, while the two sound clips belong
// to the fixture.
class WeaponRig : public TestWorld {
protected:
    static constexpr int kMission = 3;  // an ordinary mission: no tutorial, no special rules

    WeaponRig() {
        Application::SetPersistentDataPath(folder.Path().string());
        // Preferences live in memory, so a test starts with none saved and leaves none behind.
        PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
        ResetStatics();
        // The input system keeps the source; the fixture holds a plain pointer to feed it touches.
        script = &InputSystem::For(world).UseSource<ScriptedInputSource>();
    }
    ~WeaponRig() override {
        ResetStatics();
        // This body runs before the members are destroyed, so the path is cleared while the
        // temporary folder still exists.
        Application::SetPersistentDataPath("");
    }

    static void ResetStatics() {
        // Runs before and after each test, because these values are static and would carry a
        // frozen clock, an open scope or another mission number into the next one. A new static
        // that tests change belongs here too.
        Time::timeScale = 1.f;
        FPSInputController::isScopeEnable = false;
        GameManager::IsJacketExplode = false;
        GameManager::levelNoToStartForTesting = kMission;
        RenderSettings::fog = true;
    }

    // A progress manager playing `mode`; without one the rig plays mode 0.
    void UseMode(int mode) {
        GameObject* object = GameObject::Create("DataManager");
        data = object->AddComponent<DataManager>();
        data->selectedMode = mode;
    }

    // The mission controller in play, with its own set-up switched off so the test decides
    // the mission's state.
    void StartMission(int mission = kMission, int enemiesLeft = 5) {
        GameManager::levelNoToStartForTesting = mission;
        GameObject* object = GameObject::Create("GameManager");
        // Inactive while it is set up, so the controller is already disabled and knows its mission
        // when the object wakes. Adding it to an active object would let it wake with default
        // values.
        object->SetActive(false);
        game = object->AddComponent<GameManager>();
        game->set_enabled(false);
        game->istesting = true;
        game->levelNo = mission;
        object->SetActive(true);
        // Set after activation, so that nothing done on waking can overwrite the started flag or
        // the enemy count.
        game->gameStarted = true;
        game->currentRemaingEnemies = enemiesLeft;
    }

    // The rig with one rifle in hand, looking down +Z from the origin.
    void BuildRig(int clipSize = 5) {
        player = GameObject::Create("Player");
        // The player sleeps until the whole rig is wired, since the scripts added below refer to
        // each other and to the touch controls.
        player->SetActive(false);
        GameObject* pivot = GameObject::Create("FPSmain", player->transform());
        camera = GameObject::Create("FPSCamera", pivot->transform())->AddComponent<Camera>();
        camera->fieldOfView = 60.f;

        // The touch controls hang under an object of their own, not under the player, so they are
        // active while the player still sleeps.
        touchRig = GameObject::Create("TouchRig");
        slider = GameObject::Create("ZoomSlider", touchRig->transform())->AddComponent<Slider>();
        slider->set_maxValue(50.f);
        label = GameObject::Create("x2X", touchRig->transform())->AddComponent<Text>();
        overlay = GameObject::Create("Scope", touchRig->transform())->AddComponent<Image>();
        overlay->gameObject()->SetActive(false);
        crosshair = GameObject::Create("Crosshair", touchRig->transform())->AddComponent<Image>();
        // One icon for each round in the clip: the default clip of 5 gives Round0 to Round4.
        for (int i = 0; i < clipSize; ++i) icons.push_back(GameObject::Create("Round" + std::to_string(i), touchRig->transform()));

        view = player->AddComponent<FPSController>();
        view->FPSmain = Ref<GameObject>(pivot);
        input = player->AddComponent<FPSInputController>();
        input->slider = Ref<Slider>(slider);
        input->x2X = Ref<Text>(label);
        input->img = Ref<Image>(overlay);
        input->normal = Ref<Image>(crosshair);
        input->touchRig = Ref<GameObject>(touchRig);
        for (GameObject* icon : icons) input->bulletsImg.emplace_back(icon);
        // Stands in for the link a scene would hold: moving the slider calls the input script. The
        // lambda reads the fixture's input pointer when it runs, so it must not outlive the
        // fixture.
        slider->onValueChanged.AddListener([this](float) { input->UpdateSliderValue(); });
        holder = player->AddComponent<GunHanddle>();
        holder->FPScamera = Ref<Camera>(camera);

        GameObject* rifleObject = GameObject::Create("Rifle", player->transform());
        // The rifle starts switched off and is left to the holder, which brings it out at
        // SwithGunOnLevelStart below.
        rifleObject->SetActive(false);
        animator = rifleObject->AddComponent<Animator>();
        rifleAudio = rifleObject->AddComponent<AudioSource>();
        rifleAudio->playOnAwake = false;
        rifle = rifleObject->AddComponent<AnimatorGun>();
        rifle->ClipSize = clipSize;
        rifle->FireRate = 0.3f;
        // A single zoom step, narrowing the view from the camera's 60 degrees to 15.
        rifle->ZoomFOVLists = {15.f};
        rifle->Bullets = Ref<GameObject>(MakeBulletTemplate());
        rifle->bulletSpawnPoint = Ref<Transform>(rifleObject->transform());
        // Silent clips of 0.2 s, shorter than the 0.3 fire rate. The rifle gets only references,
        // so the fixture keeps the clips alive.
        fireClip = AudioClip::CreateSilent("fire", 0.2f);
        boltClip = AudioClip::CreateSilent("bolt", 0.2f);
        rifle->SoundGunFire = Ref<AudioClip>(fireClip.get());
        rifle->SoundBoltEnd = Ref<AudioClip>(boltClip.get());

        player->SetActive(true);
        Step();  // the holder picks its rifles before the first frame
        // Needs the frame before it, in which the holder finds its rifles; the frame after it lets
        // the switch take effect before the test goes on.
        holder->SwithGunOnLevelStart();
        Step();
    }

    // A plain object standing in for the bullet-camera bullet; its copies carry its tag.
    GameObject* MakeBulletTemplate() {
        GameObject* bullet = GameObject::Create("BulletTemplate");
        bullet->set_tag("Bullet");
        return bullet;
    }
    // The template carries the tag as well as its copies, so compare with the count before a shot
    // and don't expect zero.
    int BulletsInScene() const { return static_cast<int>(GameObject::FindGameObjectsWithTag("Bullet").size()); }

    // A character in front of the view at distance z: body and head colliders under a
    // root that carries its health.
    EnemyHealthManager* MakeCharacter(const std::string& name, CivilianType kind, float z = 20.f, int health = 100) {
        GameObject* root = GameObject::Create(name);
        root->transform()->set_position({0.f, 0.f, z});
        auto* ehm = root->AddComponent<EnemyHealthManager>();
        ehm->civilianType = kind;
        ehm->health = health;
        // Both the full and the current health are set, so a character made with health 30 starts
        // unhurt at 30.
        ehm->m_Health = health;
        GameObject* body = GameObject::Create("Body", root->transform());
        // The tags sit on the collider objects and the health on their root, so a hit has to be
        // traced from the part struck up to its parent.
        body->set_tag("Enemy");
        body->AddComponent<BoxCollider>()->set_size({1.f, 1.f, 1.f});
        GameObject* head = GameObject::Create("Head", root->transform());
        head->set_tag("Head");
        // The head spans 1.2 to 1.8 above the root and the body ends at 0.5, so a shot aimed at
        // one can't touch the other.
        head->transform()->set_localPosition({0.f, 1.5f, 0.f});
        head->AddComponent<SphereCollider>()->set_radius(0.3f);
        return ehm;
    }

    // Points the view camera straight at a world point.
    void AimAt(const Vector3& point) { camera->transform()->LookAt(point); }
    // Repeats the head's offset from MakeCharacter; change both together.
    void AimAtHead(EnemyHealthManager* ehm) { AimAt(ehm->transform()->position() + Vector3{0.f, 1.5f, 0.f}); }
    void AimAtBody(EnemyHealthManager* ehm) { AimAt(ehm->transform()->position()); }

    // One release of "Fire1" read by the input on the next frame.
    void Tap() {
        // Press and release need a frame each: with both in one frame, the input would not see the
        // button held and then let go.
        script->PressFire();
        Step();
        script->ReleaseFire();
        Step();
    }

    int VoicesOf(const AudioSource* source, const AudioClip* clip) const {
        int count = 0;
        // Compares clips by address, so pass the fixture's own clip pointer, such as
        // fireClip.get().
        for (const auto& voice : source->Voices())
            if (voice.clip == clip) ++count;
        return count;
    }

    TempFolder folder;
    ScriptedInputSource* script = nullptr;
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    GameObject* player = nullptr;
    GameObject* touchRig = nullptr;
    Camera* camera = nullptr;
    FPSController* view = nullptr;
    FPSInputController* input = nullptr;
    GunHanddle* holder = nullptr;
    AnimatorGun* rifle = nullptr;
    Animator* animator = nullptr;
    AudioSource* rifleAudio = nullptr;
    Slider* slider = nullptr;
    Text* label = nullptr;
    Image* overlay = nullptr;
    Image* crosshair = nullptr;
    std::vector<GameObject*> icons;
    std::unique_ptr<AudioClip> fireClip, boltClip;
};

}  // namespace deadeye::test
