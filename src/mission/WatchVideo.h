// The countdown ring of a rewarded-video offer: it empties over 100 frames, and an offer left
// unanswered that long is declined (a failure stands, a completion pays the single amounts).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Image;

class WatchVideo : public Behaviour {
public:
    static constexpr float kFillPerFrame = 0.01f;

    Ref<Image> revivalTime;  // the radial ring
    Ref<GameObject> NextPanelToShow;

    void OnEnable() override;
    void Update() override;

    void NoThanks(bool isLevelFail);

    static void Reflect(Reflector<WatchVideo>& r);
};

}  // namespace deadeye
