// The caution banner: two lines of text on a banner that stays until the scene hides it.
#include "mission/GamePlayTipHandler.h"

#include "platform/reflect/Reflector.h"
#include "platform/ui/Text.h"
#include "weapon/SetShown.h"

namespace deadeye {

void GamePlayTipHandler::Reflect(Reflector<GamePlayTipHandler>& r) {
    r.base<Behaviour>();
    r.field("topText", &GamePlayTipHandler::topText).field("littleDetail", &GamePlayTipHandler::littleDetail);
    r.field("obj", &GamePlayTipHandler::obj);
}
DEADEYE_REGISTER(GamePlayTipHandler)

// A scene singleton: found on demand, never kept across loads.
void GamePlayTipHandler::Awake() {}

void GamePlayTipHandler::ShowCautionScreen(std::string topTextValue, std::string littleDetailValue) {
    if (topText) topText->text = std::move(topTextValue);
    if (littleDetail) littleDetail->text = std::move(littleDetailValue);
    SetShown(obj, true);
}

}  // namespace deadeye
