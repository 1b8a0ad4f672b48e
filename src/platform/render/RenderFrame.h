// Everything the renderer draws in one frame, gathered from the world before any drawing
// so that a drawing device sees plain records: the cameras in drawing order with what
// each one shows, the scene's lighting and fog, and the interface on top.
#pragma once

#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/RenderSettings.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/render/UiDrawItem.h"

namespace deadeye {

class Mesh;
class ImageEffect;

struct MeshDraw {
    const Mesh* mesh = nullptr;
    int part = -1;         // the mesh part drawn, -1 for all of them
    Matrix4x4 model{1.f};  // mesh space to world space
    Color color = Color::white();
};

// A corner of a line's strip or a particle's quad, turned to face the camera: unlit and
// blended over what lies behind.
struct EffectVertex {
    Vector3 position{0.f};  // world space
    Color color = Color::white();
    // Where in a particle's quad the corner lies, -1 to 1 across each side, so the particle
    // shows as a soft round spot; (0, 0) all along a line's strip, which is solid.
    Vector2 spot{0.f};
};

struct CameraView {
    Matrix4x4 view{1.f};        // world to camera space, +Z forward
    Matrix4x4 projection{1.f};  // camera space to clip space
    Vector3 position{0.f};      // in world space, for fog distances
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background = Color::black();
    std::vector<MeshDraw> opaque;       // any order
    std::vector<MeshDraw> transparent;  // farthest first, drawn after the opaque ones
    // Drawn after the meshes, three corners per triangle: the line renderers' strips, then
    // the particles' quads, farthest particle first.
    std::vector<EffectVertex> lines;
    std::vector<EffectVertex> particles;
    // The camera's enabled full-screen effects in the order they apply. They live in the
    // world and stay valid while the frame is drawn.
    std::vector<ImageEffect*> effects;
};

struct SceneLighting {
    Vector3 lightDirection{0.f, -1.f, 0.f};  // the way the light travels, unit length
    Color lightColor = Color::black();       // colour times intensity; black without a light
    Color ambient = Color::black();
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor = Color::black();
    float fogDensity = 0.f;
    float fogStart = 0.f;
    float fogEnd = 0.f;
};

struct RenderFrame {
    int width = 0;   // pixels
    int height = 0;
    SceneLighting lighting;
    std::vector<CameraView> cameras;  // lowest depth first
    std::vector<UiDrawItem> interface;  // in drawing order, over every camera
};

}  // namespace deadeye
