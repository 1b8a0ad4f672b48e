// The offer's countdown.
#include "mission/WatchVideo.h"

#include <algorithm>

#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"

namespace deadeye {

// Lowers the ring's fill by a fixed step in each Update, from the full ring that OnEnable sets, so
// the wait depends on the frame count and not on game time. Once the ring is empty, Update gives
// the refusal itself, with the HUD's isLevelfail choosing the outcome, and switches the object
// off.
void WatchVideo::Reflect(Reflector<WatchVideo>& r) {
    r.base<Behaviour>();
    r.field("revivalTime", &WatchVideo::revivalTime).field("NextPanelToShow", &WatchVideo::NextPanelToShow);
    r.method("NoThanks", &WatchVideo::NoThanks);
}
DEADEYE_REGISTER(WatchVideo)

void WatchVideo::OnEnable() {
    if (revivalTime) revivalTime->set_fillAmount(1);
}

void WatchVideo::Update() {
    // Without a ring nothing counts down, and the offer stays until it is answered.
    if (!revivalTime) return;
    const float left = std::max(0.f, revivalTime->fillAmount() - kFillPerFrame);
    revivalTime->set_fillAmount(left);
    // Steps of a hundredth do not sum to exactly zero in floats; the hundredth step ends it.
    if (left > kFillPerFrame / 2) return;
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    NoThanks(hud && hud->isLevelfail);
    gameObject()->SetActive(false);
}

void WatchVideo::NoThanks(bool isLevelFail) {
    if (isLevelFail) {
        if (GameManager* game = GameManager::Instance()) game->LevelFail();
    } else if (GamePlayUIHandler* hud = GamePlayUIHandler::Instance()) {
        hud->ShowLevelCompelteAfterDelay();
    }
}

}  // namespace deadeye
