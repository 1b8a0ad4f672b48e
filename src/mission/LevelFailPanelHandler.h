// The failure panel: fades its backdrop in, names the reason of the failure, and after a few
// seconds moves on to its result view; offers a skip to the next mission.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Image;

class LevelFailPanelHandler : public Behaviour {
public:
    // The backdrop's alpha steps, out of 255, one per frame.
    static constexpr int kFadeStep = 10;
    static constexpr int kFadeSteps = 26;
    // Real time the reason stays up: a countdown's run-out freezes the game behind the panel,
    // and the result view (revival, skip) must still come.
    static constexpr float kReasonSeconds = 3;

    Ref<GameObject> stuck, failed, FailedReaspn;  // the panel's stages
    Ref<Image> Bg;                                // the backdrop
    std::vector<Ref<GameObject>> FailedText;      // one per failure reason, by its value

    void OnEnable() override;

    void DisableFailScreen();
    void SkipLevelButton();
    void EnableFailedPanel();
    void BuyGun();

    static void Reflect(Reflector<LevelFailPanelHandler>& r);

private:
    Routine FadeBackdrop();
    Routine ShowResultViewLater();
};

}  // namespace deadeye
