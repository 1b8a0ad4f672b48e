// The loading overlay's two routines, shared by the start-up scene and the main menu: tips
// shown one after another, and a background scene load mirrored as a percentage and a bar.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace deadeye {

class Image;
class Text;

class LoadingProgress {
public:
    // Puts each tip into `label` in turn and waits `secondsEach` (game time) after each; the
    // last tip stays.
    static Routine ShowTips(std::vector<std::string> tips, Ref<Text> label, float secondsEach);
    // Starts loading the scene in the background and, every frame until it is done, writes the
    // progress as a whole percentage into `percentage` and fills `bar` with it.
    static Routine LoadScene(std::string scene, Ref<Text> percentage, Ref<Image> bar);
    // The whole percentage of a progress from 0 to 1, fraction dropped: 0.899 reads "89%".
    static std::string Percentage(float progress);
};

}  // namespace deadeye
