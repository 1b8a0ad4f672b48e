// A loading label that steps through its texts and then counts up to "100".
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Slider;
class Text;

class LoadingSmoothSceneScript : public Behaviour {
public:
    static constexpr float kSecondsPerText = 0.5f;
    static constexpr float kCountSeconds = 2.1f;

    Ref<Slider> loadingSlider;  // shown with the label, not driven
    Ref<Text> loadingText;
    std::vector<std::string> loadingTexts;

    void Start() override;
    void CanLoadGameplay() { loadGameplay = true; }

    static void Reflect(Reflector<LoadingSmoothSceneScript>& r);

private:
    Routine StepTexts();
    bool loadGameplay = false;
};

}  // namespace deadeye
