// The menu-walking bot.
#include "app/MenuBot.h"

#include <vector>

#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/Button.h"

namespace deadeye {

namespace {

// Frames a new screen, or a click, is given to settle before the bot acts; a screen that is
// still up after them gets the click again.
constexpr int kSettleFrames = 20;

// The full-screen ad the ad display draws over everything, and its close control.
constexpr const char* kFullScreenAd = "AdsPlugin/AdCanvas/FullScreenAd";
constexpr const char* kFullScreenAdClose = "AdsPlugin/AdCanvas/FullScreenAd/Close";

// The object at a scene path ("Canvas/Home/PlayButton"), found whether or not it is active.
GameObject* At(const std::string& path) {
    const auto slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* found = root->transform()->Find(path.substr(slash + 1));
    return found ? found->gameObject() : nullptr;
}

bool Showing(const std::string& path) {
    GameObject* object = At(path);
    return object && object->activeInHierarchy();
}

// What a screen is called and what the bot presses on it (empty: wait, or play the mission).
struct Screen {
    const char* scene;
    const char* showing;  // the screen is up while this object is active
    const char* name;
    const char* press;
};

// First match wins, so panels over a screen come before it.
const Screen kScreens[] = {
    {"Startup", "Canvas/TermsPanel", "consent question", "Canvas/TermsPanel/Yes"},
    {"Startup", "Canvas/Loading", "start-up", ""},
    {"MainMenu", "Canvas/Loading", "menu loading", ""},
    {"MainMenu", "Canvas/ExitPanel", "exit dialog", "Canvas/ExitPanel/No"},
    {"MainMenu", "Canvas/ModePanel/congratsSpecial", "new mode announced", "Canvas/ModePanel/congratsSpecial/Close"},
    {"MainMenu", "Canvas/ModePanel/congratsZombie", "new mode announced", "Canvas/ModePanel/congratsZombie/Close"},
    {"MainMenu", "Canvas/ModePanel/congrats", "new mode announced", "Canvas/ModePanel/congrats/Close"},
    {"MainMenu", "Canvas/ModePanel/Mode0/Selected", "mode selection", "Canvas/ModePanel/NextButton"},
    {"MainMenu", "Canvas/ModePanel", "mode selection", "Canvas/ModePanel/Mode0"},
    {"MainMenu", "Canvas/LevelSelection", "mission selection", "Canvas/LevelSelection/PlayButton"},
    {"MainMenu", "Canvas/Store", "store", "Canvas/Store/Back"},
    {"MainMenu", "Canvas/Upgrade", "upgrade", "Canvas/Upgrade/Back"},
    {"MainMenu", "Canvas/Rifles", "rifles", "Canvas/Rifles/Back"},
    {"MainMenu", "Canvas/Settings", "settings", "Canvas/Settings/Back"},
    {"MainMenu", "Canvas/Home", "main menu", "Canvas/Home/PlayButton"},
    {"GamePlay", "Canvas/doublerewardpanel", "double reward offer", "Canvas/doublerewardpanel/Skip"},
    {"GamePlay", "Canvas/rateUS", "rating request", "Canvas/rateUS/Later"},
    {"GamePlay", "Canvas/ZoomUpgradePanel", "zoom upgrade offer", "Canvas/ZoomUpgradePanel/Next"},
    {"GamePlay", "Canvas/rangeUpgradePanel", "range upgrade offer", "Canvas/rangeUpgradePanel/Next"},
    {"GamePlay", "Canvas/recoilUpgradepanel", "recoil upgrade offer", "Canvas/recoilUpgradepanel/Next"},
    {"GamePlay", "Canvas/magazineUpgradePanel", "magazine upgrade offer", "Canvas/magazineUpgradePanel/Next"},
    {"GamePlay", "Canvas/levelComplete", "mission complete", "Canvas/levelComplete/Next"},
    {"GamePlay", "Canvas/levelFail", "mission failed", "Canvas/levelFail/Retry"},
    {"GamePlay", "Canvas", "mission", ""},
};

}  // namespace

struct MenuBot::Sight {
    std::string name;
    std::string press;
};

MenuBot::MenuBot(ScriptedInputSource& input, int missionsToWin) : input_(input), missionsToWin_(missionsToWin) {}
MenuBot::~MenuBot() = default;

void MenuBot::Say(const std::string& line) const {
    if (onAction) onAction(line);
}

MenuBot::Sight MenuBot::Look() const {
    if (Showing(kFullScreenAd)) return {"full-screen ad", kFullScreenAdClose};
    const std::string scene = SceneManager::GetActiveScene().name;
    for (const Screen& screen : kScreens)
        if (scene == screen.scene && Showing(screen.showing)) return {screen.name, screen.press};
    return {};  // between screens: a scene just loaded and not yet started
}

bool MenuBot::Click(const std::string& path) {
    GameObject* object = At(path);
    Button* button = object && object->activeInHierarchy() ? object->GetComponent<Button>() : nullptr;
    if (!button) return false;
    Say("clicks " + path);
    input_.Click(*button);
    return true;
}

void MenuBot::Think() {
    if (done() || !input_.idle()) return;
    const Sight sight = Look();
    if (sight.name.empty()) return;
    if (sight.name != screen_) {
        const bool newResult = sight.name == "mission complete" || sight.name == "mission failed";
        if (sight.name == "mission complete") ++won_;
        if (sight.name == "mission failed") ++lost_;
        screen_ = sight.name;
        settleFrames_ = kSettleFrames;
        Say("screen: " + screen_ + (newResult ? " (" + std::to_string(won_) + " won, " + std::to_string(lost_) + " lost)" : ""));
        if (screen_ == "mission") {
            missionBot_ = std::make_unique<MissionBot>(input_);
            missionBot_->onAction = [this](const std::string& line) { Say(line); };
        }
        if (done()) return;
    }
    if (settleFrames_ > 0) {
        --settleFrames_;
        return;
    }
    if (screen_ == "mission" && missionBot_) {
        missionBot_->Think();
        return;
    }
    if (!sight.press.empty() && Click(sight.press)) settleFrames_ = kSettleFrames;
}

}  // namespace deadeye
