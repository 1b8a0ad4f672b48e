// The objective panels and the aiming hint.
#include "mission/GamePlayObjectiveHandler.h"

#include <string>

#include "data/DataManager.h"
#include "menus/SoundManager.h"
#include "mission/CutSceneManager.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "mission/TimerHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "weapon/SetShown.h"

namespace deadeye {

// Fills in the mission briefing, types its story character by character on a central or a
// left-hand panel, and hands over to play. ShowObjective looks up the mission's record and keeps
// it in _levelData, which both typing routines read, so the lookup has to come before them. The
// typing waits in real time, which lets it run while the game is frozen, and a start button
// appears once the story is out. StartMission closes the central panel and StartGame the left one;
// both set time running and stop the typing before play goes on.
void GamePlayObjectiveHandler::Reflect(Reflector<GamePlayObjectiveHandler>& r) {
    r.base<Behaviour>();
    r.field("targetDetail", &GamePlayObjectiveHandler::targetDetail);
    r.field("objectiveDeatail", &GamePlayObjectiveHandler::objectiveDeatail);
    r.field("missionName", &GamePlayObjectiveHandler::missionName).field("aud", &GamePlayObjectiveHandler::aud);
    r.field("startButton", &GamePlayObjectiveHandler::startButton);
    r.field("leftPanelStartButton", &GamePlayObjectiveHandler::leftPanelStartButton);
    r.field("panel", &GamePlayObjectiveHandler::panel).field("character", &GamePlayObjectiveHandler::character);
    r.field("topbar", &GamePlayObjectiveHandler::topbar).field("panelList", &GamePlayObjectiveHandler::panelList);
    r.field("characterList", &GamePlayObjectiveHandler::characterList);
    r.field("topbarList", &GamePlayObjectiveHandler::topbarList).field("timer", &GamePlayObjectiveHandler::timer);
    r.field("targetInGamePlay", &GamePlayObjectiveHandler::targetInGamePlay);
    r.field("parent", &GamePlayObjectiveHandler::parent).field("leftSidePanel", &GamePlayObjectiveHandler::leftSidePanel);
    r.field("leftTargetDetail", &GamePlayObjectiveHandler::leftTargetDetail);
    r.field("leftObjectiveDeatail", &GamePlayObjectiveHandler::leftObjectiveDeatail);
    r.field("leftMissionName", &GamePlayObjectiveHandler::leftMissionName);
    r.method("StartMission", &GamePlayObjectiveHandler::StartMission);
    r.method("StartGame", &GamePlayObjectiveHandler::StartGame);
}
DEADEYE_REGISTER(GamePlayObjectiveHandler)

namespace {

// These are zero-based mission indices as MissionIndex returns them, so 9 stands for the tenth
// mission.
constexpr int kAimTutorialLevel = 1;
constexpr int kLevelWithoutHud = 5;
constexpr int kKillCounterLevel = 9;
constexpr int kLevelKeepingItsMusic = 10;
constexpr float kCentralTypingSeconds = 0.06f;  // real time per character
constexpr float kLeftTypingSeconds = 0.001f;

// The fallback is a static member, so the index can be read even when the scene has no controller.
int MissionIndex() {
    GameManager* game = GameManager::Instance();
    return game ? game->GetCurrentSelectedLevelNo() : GameManager::levelNoToStartForTesting;
}

void SetText(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void PlayGamePlayMusic() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(sound->gamePlaySoundClip.get());
}

// The record of the mission being shown, by the mode the menus left.
LevelsData* RecordOf(const DataManager& data) {
    const GameStaticDataContainer* all = data.allStaticData.get();
    if (!all) return nullptr;
    // Modes 0 and 1 share one list, while mode 2 and the remaining modes have a single record each
    // and ignore the index. An index of -1, or one equal to the list's size, gives null, which the
    // panels show as blank texts.
    if (data.selectedMode == 0 || data.selectedMode == 1) {
        const int index = data.currentLevelSelected;
        if (index < 0 || index >= static_cast<int>(all->levelData.size())) return nullptr;
        return all->levelData[index].get();
    }
    return data.selectedMode == 2 ? all->zombieModeData.get() : all->specialModeData.get();
}

}  // namespace

// A scene singleton: found on demand, never kept across loads.
void GamePlayObjectiveHandler::Awake() {}

void GamePlayObjectiveHandler::Start() { SetMissionObjectiveUI(); }

void GamePlayObjectiveHandler::SetMissionObjectiveUI() {
    const DataManager* data = DataManager::Instance();
    if (!data) return;
    // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
    // again: 6 gives set 2, and -1 gives 3 instead of an invalid index.
    const int set = ((data->currentLevelSelected % 4) + 4) % 4;
    const auto decorate = [set](const Ref<Image>& image, const std::vector<std::string>& sprites) {
        // A list with fewer than four entries leaves the image as the scene set it when its set is
        // missing.
        if (image && set < static_cast<int>(sprites.size())) image->sprite = sprites[set];
    };
    decorate(panel, panelList);
    decorate(character, characterList);
    decorate(topbar, topbarList);
}

void GamePlayObjectiveHandler::ShowObjective(bool leftSidePanelVal) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOnShot(sound->levelStartClip.get());
    DataManager* data = DataManager::Instance();
    if (data) _levelData = RecordOf(*data);
    if (leftSidePanelVal) {
        // With a data manager ShowLeftSideData does the freezing; without one that call is
        // skipped, so the freeze has to happen here.
        if (!data) Time::timeScale = 0;
        SetShown(leftSidePanel, true);
        if (data) ShowLeftSideData();
        return;
    }
    SetShown(parent, true);
    // Without a data manager the central panel still opens, but it keeps the texts it has and
    // nothing is typed.
    if (!data) return;
    StartRoutine(StartText());
    if (aud) aud->Play();
}

void GamePlayObjectiveHandler::ShowLeftSideData() {
    // The HUD is hidden behind the left panel; StartGame brings it back, except in mission 5.
    if (GamePlayUIHandler* hud = GamePlayUIHandler::Instance()) SetShown(hud->gpPanel, false);
    SetText(leftTargetDetail, _levelData ? _levelData->targetDescription : "");
    SetText(leftMissionName, _levelData ? _levelData->gameplayHeading : "");
    SetText(leftObjectiveDeatail, "");
    Time::timeScale = 0;
    StartRoutine(TextTyping());
    if (aud) aud->Play();
}

Routine GamePlayObjectiveHandler::StartText() {
    SetText(targetDetail, _levelData ? _levelData->targetDescription : "");
    SetText(missionName, _levelData ? _levelData->missionHeading : "");
    SetText(objectiveDeatail, "");
    // The routine works on its own copy of the story, so the text and its length stay fixed across
    // the waits.
    const std::string story = _levelData ? _levelData->missionDescription : "";
    for (std::size_t i = 0; i < story.size(); ++i) {
        if (objectiveDeatail) objectiveDeatail->text += story[i];
        // The typing sound ends with the last character, before that character's own wait.
        if (i + 1 == story.size() && aud) aud->Stop();
        // At 0.06 seconds a character, a story of 100 characters takes at least 6 seconds.
        co_await WaitForSecondsRealtime{kCentralTypingSeconds};
    }
    SetShown(startButton, true);
    if (MissionIndex() == kLevelKeepingItsMusic) co_return;
    SoundManager* sound = SoundManager::Instance();
    // Music starts here just when the gameplay source is unset or silent, so a track already
    // playing there is not restarted.
    if (sound && !(sound->gamePlayAudioSource && sound->gamePlayAudioSource->isPlaying()))
        sound->PlayMusic(sound->gamePlaySoundClip.get());
}

Routine GamePlayObjectiveHandler::TextTyping() {
    const std::string story = _levelData ? _levelData->missionDescription : "";
    for (std::size_t i = 0; i < story.size(); ++i) {
        if (leftObjectiveDeatail) leftObjectiveDeatail->text += story[i];
        if (i + 1 == story.size() && aud) aud->Stop();
        co_await WaitForSecondsRealtime{kLeftTypingSeconds};
    }
    SetShown(leftPanelStartButton, true);
    // The freeze is set again after the typing, so play stays halted until StartGame even if
    // something set time running meanwhile.
    Time::timeScale = 0;
}

void GamePlayObjectiveHandler::StartMission() {
    GameManager* game = GameManager::Instance();
    if (game) game->CancelLevel33Invoke();
    Time::timeScale = 1;
    SetShown(parent, false);
    // The player may start before the story is finished. A routine left running would go on typing
    // into the closed panel and then reveal its start button.
    StopAllRoutines();
    if (game) game->StartLevel();
    // A routine stopped halfway never reaches its own stop of the typing sound, so it is silenced
    // here.
    if (aud) aud->Stop();
    PlayGamePlayMusic();
}

void GamePlayObjectiveHandler::StartGame() {
    Time::timeScale = 1;
    const int level = MissionIndex();
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    // The kill-counter mission starts its countdown at the full time and writes both counter
    // labels before the HUD comes up.
    if (level == kKillCounterLevel) {
        if (auto* countdown = timer ? timer->GetComponent<TimerHandler>() : nullptr)
            countdown->StartTime(countdown->totalTime);
        if (hud) {
            SetText(hud->EnemyKilledCountText, std::to_string(hud->EnemyKilledCount));
            SetText(hud->TotalEnemyCountText, std::to_string(hud->TotalEnemyCount));
        }
    }
    StopAllRoutines();
    SetShown(leftSidePanel, false);
    if (CutSceneManager* cutScenes = CutSceneManager::Instance()) cutScenes->StopAllCutScenes();
    if (hud) {
        if (level != kLevelWithoutHud) SetShown(hud->gpPanel, true);
        SetShown(hud->enemypointer, true);
        // Until the preference holds 1, mission 1 shows the aiming hint in place of the enemy
        // pointer; HideTutorial swaps them back.
        if (level == kAimTutorialLevel && PlayerPrefs::GetInt("aimtutorial") != 1) {
            SetShown(hud->enemypointer, false);
            SetShown(hud->level3tutorial, true);
        }
    }
    if (aud) aud->Stop();
    PlayGamePlayMusic();
}

Routine GamePlayObjectiveHandler::HideTutorial() {
    if (Tutorialhide) co_return;
    // Set before the wait, so runs started during the following second return at once.
    Tutorialhide = true;
    co_await WaitForSeconds{1};
    if (GamePlayUIHandler* hud = GamePlayUIHandler::Instance()) {
        SetShown(hud->enemypointer, true);
        SetShown(hud->level3tutorial, false);
    }
    // Stored after the hint has gone, so a later StartGame of mission 1 leaves the pointer on and
    // skips the hint.
    PlayerPrefs::SetInt("aimtutorial", 1);
}

}  // namespace deadeye
