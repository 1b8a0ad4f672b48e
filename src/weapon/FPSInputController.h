// The sniper's touch input: swipes turn the view, the zoom slider raises the scope, a
// release of "Fire1" shoots through the rifle holder behind a fire gate (seconds of real
// time), one icon shows per round left, and an empty magazine runs the reload sequence.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class AudioSource;
class FPSController;
class GameObject;
class GunHanddle;
class Image;
class Slider;
class Text;

class FPSInputController : public Behaviour {
public:
    Ref<GunHanddle> gunHanddle;
    Ref<FPSController> FPSmotor;
    Ref<Slider> slider;                   // the zoom slider; its change calls UpdateSliderValue
    Ref<Text> x2X;                        // the zoom step, "0X".."3X"
    Ref<Image> img;                       // the full-screen scope overlay of mode 0
    Ref<Image> normal;                    // the plain crosshair while unscoped
    Ref<GameObject> touchRig;             // input runs only while this is active
    std::vector<Ref<GameObject>> shootButton;
    std::vector<Ref<GameObject>> bulletsImg;  // one icon per magazine round
    bool canNotAim = false;
    bool _isReadyToFire = true;           // cleared for the fire gate after each shot
    std::vector<Ref<GameObject>> RifleScope;  // per rifle of the second set, by its index
    Ref<GameObject> ZoomBtn;
    // Raised when the scope overlay first appears; the view consumes it for the auto-aim snap.
    static inline bool isScopeEnable = false;
    bool isFiringBullet = false;          // magazine spent, reload not yet finished
    bool isReloading = false;
    Ref<AudioSource> aud;

    void Awake() override;
    void Start() override;
    void Update() override;
    // With no input coming (the input system at rest): the round icons show the magazine,
    // the view has no swipe to take, and the mode's controls are already as Update puts them.
    bool AtRest() const override;

    void UpdateSliderValue();
    void DoNotZoom();
    void RifleZoom();
    void UpdateZoom();
    void HideAim();
    void BulletAnimationCompleted();
    void ReloadGun();
    void ShootBullet();
    void StartTweenHook();
    void OnC();

    static void Reflect(Reflector<FPSInputController>& r);

private:
    void ShowRoundIcons();
    // The rounds the rifle in hand still holds: the icons of rounds below that (from 0) show.
    int RoundsInMagazine() const;
    void Fire();
    // No shot while a kill shot plays out or while the in-play display (and its fire button)
    // is hidden.
    static bool FireAllowed();
    void SetZoomLabel(const std::string& text);
    // The scope object of the selected rifle of the second set, if there is one.
    GameObject* SelectedRifleScope() const;
    Routine FireGate();
    Routine ReloadWait();
};

}  // namespace deadeye
