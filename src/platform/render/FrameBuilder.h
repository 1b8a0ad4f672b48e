// Gathers a frame from the current world: each enabled camera (by depth) with the enabled
// mesh renderers on the layers it sees (a draw per mesh part and material slot), the line
// strips and particle quads turned to face it, the lighting and fog, and every active root
// canvas (by sorting order) laid out into shapes and text in screen pixels, with the
// screen fade over everything.
#pragma once

#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/ui/Image.h"

namespace deadeye {

class FrameBuilder {
public:
    static RenderFrame Build(int width, int height);

    static SceneLighting Lighting();
    static std::vector<CameraView> Views();
    static std::vector<UiDrawItem> Interface(int width, int height);

    // The part of a rectangle a filled image shows, as triangles.
    static std::vector<Vector2> FillTriangles(const Rect& rect, FillMethod method, int origin, bool clockwise,
                                              float amount);
};

}  // namespace deadeye
