// The stepping loading label.
#include "menus/LoadingSmoothSceneScript.h"

#include "platform/kits/tween/Tween.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace deadeye {

// Drives a loading label from one routine started in Start: each entry of loadingTexts stays up
// for half a second, then a tween takes the label over and ends on "100".
void LoadingSmoothSceneScript::Reflect(Reflector<LoadingSmoothSceneScript>& r) {
    r.base<Behaviour>();
    r.field("loadingSlider", &LoadingSmoothSceneScript::loadingSlider);
    r.field("loadingText", &LoadingSmoothSceneScript::loadingText).field("loadingTexts", &LoadingSmoothSceneScript::loadingTexts);
    r.method("CanLoadGameplay", &LoadingSmoothSceneScript::CanLoadGameplay);
}
DEADEYE_REGISTER(LoadingSmoothSceneScript)

void LoadingSmoothSceneScript::Start() { StartRoutine(StepTexts()); }

Routine LoadingSmoothSceneScript::StepTexts() {
    for (const std::string& text : loadingTexts) {
        if (loadingText) loadingText->text = text;
        // The wait runs with or without a label, so three texts take 3 x 0.5 = 1.5 seconds before
        // the tween starts.
        co_await WaitForSeconds{kSecondsPerText};
    }
    if (loadingText) Tween::Text(loadingText.get(), "100", kCountSeconds);
}

}  // namespace deadeye
