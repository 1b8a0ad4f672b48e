// The first mission's control hints: zoom in with the slider, then aim, then tap to kill
// once the rifle has locked on the target.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class FPSInputController;
class Slider;

class LevelOneTutorial : public Behaviour {
public:
    static inline Ref<LevelOneTutorial> ins;  // set when created
    Ref<FPSInputController> inputController;
    std::vector<Ref<GameObject>> shootButton;
    Ref<GameObject> shootButtonTutorial;
    Ref<Slider> sliderValue;                 // the input's zoom slider, taken when enabled
    Ref<GameObject> sliderObject, mainSlider, Description, AimToTarget, TargetLocked, DescriptionText;
    bool targetlocked = false;               // set by the rifle's target lock
    bool levelStarted = false;
    Ref<GameObject> PlayButton;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnStartLevel();
    void Shoot();

    static void Reflect(Reflector<LevelOneTutorial>& r);

private:
    Routine ShowPlayButtonLater();
    void MoveDescription(GameObject* newParent, const Vector2& anchoredPosition, const std::string& text);
    void SetShootButtons(bool visible);

    bool flag1 = false, flag2 = false;
    bool listening_ = false;
};

}  // namespace deadeye
