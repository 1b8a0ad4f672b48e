// Draws the shape of the mesh filter on the same object, in the renderer's colour, lit by
// the scene's light and fogged by the render settings.
#pragma once

#include "platform/render/Renderer.h"

namespace deadeye {

template <class T> class Reflector;
class Mesh;

class MeshRenderer : public Renderer {
public:
    // The mesh to draw; null without a mesh filter.
    const Mesh* mesh() const;

    static void Reflect(Reflector<MeshRenderer>& r);
};

}  // namespace deadeye
