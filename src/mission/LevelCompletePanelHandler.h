// The level-complete panel: when it opens it shows the mission's score in coins (a bonus per
// head shot and per body shot), and it offers a rewarded video that doubles the shown coins.
// The figures are shown only: the mission's actual pay is made by the result flow.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Text;

class LevelCompletePanelHandler : public Behaviour {
public:
    // The score of a mission of `enemies` kills, `headShots` of them head shots.
    struct Score {
        int headShots = 0;
        int bodyShotBonus = 0;
        int total = 0;
    };
    static Score ScoreFor(int enemies, int headShots);

    Ref<Text> missions, headShot, boyshot, total;
    int coinEarned = 0;
    Ref<GameObject> rewardedPanel, rewardeNotAvailable;
    Ref<Text> doubleCoins, coinsText;

    void OnEnable() override;

    void WatchVideosToCoins();
    void GiveReward();
    void ClaimReward();

    static void Reflect(Reflector<LevelCompletePanelHandler>& r);
};

}  // namespace deadeye
