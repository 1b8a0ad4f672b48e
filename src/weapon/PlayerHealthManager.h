// The player's health: the health bar, the red crack flash on each hit, and the report of
// the player's death to the mission controller.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Image;

class PlayerHealthManager : public Behaviour {
public:
    static inline Ref<PlayerHealthManager> ins;  // the most recently started instance
    float totalHealth = 100;
    float m_Health = 0;
    Ref<GameObject> crackImage;  // full-screen crack overlay shown briefly on a hit
    Ref<Image> healthBar;        // filled to m_Health / totalHealth

    // The instance hits go to: the last started one, else the first in the scene.
    static PlayerHealthManager* Current();

    void Start() override;

    void TakeDamage(float damage);
    void UpdateHealth();
    void ShowDamge();
    void HideDamge();
    void OnWatchRewardedVideo();
    // Offers a rewarded video that brings the player back to full health.
    void ShowRewardedPanel();

    static void Reflect(Reflector<PlayerHealthManager>& r);
};

}  // namespace deadeye
