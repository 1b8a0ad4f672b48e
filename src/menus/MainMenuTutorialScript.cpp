// The menu's one-time intro object.
#include "menus/MainMenuTutorialScript.h"

#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"
#include "weapon/SetShown.h"

namespace deadeye {

// Decides in Start whether the intro object stays: if its ID preference is 1 or three missions are
// unlocked, it shows Lights and Hero and deactivates itself.
void MainMenuTutorialScript::Reflect(Reflector<MainMenuTutorialScript>& r) {
    r.base<Behaviour>();
    r.field("ID", &MainMenuTutorialScript::ID).field("Lights", &MainMenuTutorialScript::Lights);
    r.field("Hero", &MainMenuTutorialScript::Hero);
}
DEADEYE_REGISTER(MainMenuTutorialScript)

void MainMenuTutorialScript::Start() {
    DataManager* data = DataManager::Instance();
    const bool seen = PlayerPrefs::GetInt(ID) == 1;
    if (seen || (data && data->GetTotalLevelsUnlocked() >= 3)) {
        SetShown(Lights, true);
        SetShown(Hero, true);
        gameObject()->SetActive(false);
    }
    // Runs on both paths, so an intro skipped because of unlocked missions is also remembered as
    // seen.
    PlayerPrefs::SetInt(ID, 1);
}

}  // namespace deadeye
