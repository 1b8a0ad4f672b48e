// Loading tips and the mirrored background scene load.
#include "menus/LoadingProgress.h"

#include <cmath>

#include "platform/content/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace deadeye {

Routine LoadingProgress::ShowTips(std::vector<std::string> tips, Ref<Text> label, float secondsEach) {
    for (const std::string& tip : tips) {
        if (label) label->text = tip;
        co_await WaitForSeconds{secondsEach};
    }
}

Routine LoadingProgress::LoadScene(std::string scene, Ref<Text> percentage, Ref<Image> bar) {
    Log::Line("loading scene '", scene, "'");
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(scene);
    operation->allowSceneActivation = true;
    while (!operation->isDone()) {
        if (percentage) percentage->text = Percentage(operation->progress());
        if (bar) bar->set_fillAmount(operation->progress());
        co_await NextFrame{};
    }
}

std::string LoadingProgress::Percentage(float progress) {
    // In single precision, as the engine reports it: a progress of 0.9 reads 90, not 89.
    return std::to_string(static_cast<int>(std::floor(progress * 100.f))) + "%";
}

}  // namespace deadeye
