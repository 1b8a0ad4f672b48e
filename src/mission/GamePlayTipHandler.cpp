// The caution banner.
#include "mission/GamePlayTipHandler.h"

#include "platform/reflect/Reflector.h"
#include "platform/ui/Text.h"

namespace deadeye {

void GamePlayTipHandler::Reflect(Reflector<GamePlayTipHandler>& r) {
    r.base<Behaviour>();
    r.field("topText", &GamePlayTipHandler::topText).field("littleDetail", &GamePlayTipHandler::littleDetail);
    r.field("obj", &GamePlayTipHandler::obj);
}
DEADEYE_REGISTER(GamePlayTipHandler)

void GamePlayTipHandler::Awake() {}
void GamePlayTipHandler::ShowCautionScreen(std::string, std::string) {}

}  // namespace deadeye
