// A mode item's lock and selection.
#include "menus/ModeUIHandler.h"

#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "weapon/SetShown.h"

namespace deadeye {

// Sets a mode item's lock from the shared DataManager and switches its selection mark. UpdateUI
// clears the mark, so SetSelected has to come after it on the chosen item; called earlier, the
// mark is lost.
void ModeUIHandler::Reflect(Reflector<ModeUIHandler>& r) {
    r.base<Behaviour>();
    r.field("lockImage", &ModeUIHandler::lockImage).field("selectedImage", &ModeUIHandler::selectedImage);
    r.field("lockText", &ModeUIHandler::lockText).field("selectionHandler", &ModeUIHandler::selectionHandler);
    r.field("modeNumber", &ModeUIHandler::modeNumber);
    r.method("UpdateUI", &ModeUIHandler::UpdateUI).method("SetSelected", &ModeUIHandler::SetSelected);
}
DEADEYE_REGISTER(ModeUIHandler)

void ModeUIHandler::UpdateUI() {
    SetShown(selectedImage, false);
    DataManager* data = DataManager::Instance();
    // Without a data manager the test is false and the lock is hidden.
    SetShown(lockImage, data && data->CheckModeLocked(modeNumber));
}

void ModeUIHandler::SetSelected() { SetShown(selectedImage, true); }

}  // namespace deadeye
