// A mission root's enemy activation.
#include "mission/LevelHandlerGamePlay.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void LevelHandlerGamePlay::Reflect(Reflector<LevelHandlerGamePlay>& r) {
    r.base<Behaviour>();
    r.field("enemies", &LevelHandlerGamePlay::enemies).field("partners", &LevelHandlerGamePlay::partners);
    r.field("helpers", &LevelHandlerGamePlay::helpers).field("useEvent", &LevelHandlerGamePlay::useEvent);
    r.field("addLevelFailEventOnPathComplet", &LevelHandlerGamePlay::addLevelFailEventOnPathComplet);
    r.field("enableOneAfterOther", &LevelHandlerGamePlay::enableOneAfterOther);
    r.field("delay", &LevelHandlerGamePlay::delay).field("gameStartAction", &LevelHandlerGamePlay::gameStartAction);
    r.method("LevelFail", &LevelHandlerGamePlay::LevelFail).method("DoSomething", &LevelHandlerGamePlay::DoSomething);
}
DEADEYE_REGISTER(LevelHandlerGamePlay)

void LevelHandlerGamePlay::OnEnable() {}
void LevelHandlerGamePlay::OnDisable() {}
void LevelHandlerGamePlay::GameStarted() {}
void LevelHandlerGamePlay::LevelFail() {}
void LevelHandlerGamePlay::DoSomething() {}
Routine LevelHandlerGamePlay::ActivateOneAfterOther() { co_return; }

}  // namespace deadeye
