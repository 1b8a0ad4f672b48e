// Screen size storage, 1280 x 720 until a front end says otherwise.
#include "platform/app/Screen.h"

namespace deadeye {

int Screen::width = 1280;
int Screen::height = 720;
bool Screen::fullScreen = false;

void Screen::SetResolution(int w, int h, bool full) {
    if (w > 0) width = w;
    if (h > 0) height = h;
    fullScreen = full;
}

}  // namespace deadeye
