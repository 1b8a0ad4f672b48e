// The size of the screen the game draws to, in pixels.
#pragma once

namespace deadeye {

class Screen {
public:
    static int width;
    static int height;
    static bool fullScreen;
    // Asks the front end for a size; the window applies it, the headless mode just records it.
    static void SetResolution(int width, int height, bool fullScreen);
};

}  // namespace deadeye
